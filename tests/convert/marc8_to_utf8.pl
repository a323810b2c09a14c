#!/usr/bin/perl
# Reads MARC-8 texts from standard input, one a line as hexadecimal octets, and
# writes what MARC::Charset's marc8_to_utf8 makes of each, one a line as
# hexadecimal UTF-8 octets. Each text is read from the default sets.
use strict;
use warnings;
use MARC::Charset qw(marc8_to_utf8);

MARC::Charset->ignore_errors(1);
binmode STDOUT;
while (my $line = <STDIN>) {
  chomp $line;
  my $utf8 = marc8_to_utf8(pack('H*', $line));
  $utf8 = '' unless defined $utf8;
  utf8::encode($utf8);
  print unpack('H*', $utf8), "\n";
}

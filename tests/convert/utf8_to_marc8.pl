#!/usr/bin/perl
# Reads UTF-8 texts from standard input, one a line as hexadecimal octets, and
# writes what MARC::Charset's utf8_to_marc8 makes of each, one a line as
# hexadecimal MARC-8 octets. MARC::Charset stops at a character without a
# MARC-8 form, so such characters are dropped first, as yaz drops them.
use strict;
use warnings;
use MARC::Charset qw(utf8_to_marc8);

MARC::Charset->ignore_errors(1);
local $SIG{__WARN__} = sub {};
binmode STDOUT;

sub to_marc8 {
  my ($text) = @_;
  my $marc8 = eval { utf8_to_marc8($text) };
  return $marc8 if defined $marc8;
  my $kept = join '', grep { my $c = $_; defined eval { utf8_to_marc8($c) } } split //, $text;
  $marc8 = eval { utf8_to_marc8($kept) };
  return defined $marc8 ? $marc8 : '';
}

while (my $line = <STDIN>) {
  chomp $line;
  my $text = pack('H*', $line);
  utf8::decode($text);
  print unpack('H*', to_marc8($text)), "\n";
}

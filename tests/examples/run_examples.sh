#!/usr/bin/env bash
# Runs the example programs on the sample records and on a file with a bad
# record in the middle, and checks what they write, what they say and how they
# exit.
#
#   tests/examples/run_examples.sh BIN_DIR
#
# BIN_DIR holds marc_show, marc_convert and marc_edit, built inside the tree
# or against an installed library (tools/check_package.sh).
set -uo pipefail

bin=$1
here=$(cd "$(dirname "$0")" && pwd)
samples=$here/../recordstore/data
data=$here/data
work=$(mktemp -d -t tallyglass-examples.XXXXXX)
trap 'rm -rf "$work"' EXIT
# The user's own settings must not change what the examples write.
export TALLYGLASS_CONFIG_DIR=$work/settings

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run NAME PROGRAM ARGS...: the program's standard output in $work/NAME.out,
# its standard error in $work/NAME.err, its exit status in $status.
run() {
  local name=$1
  shift
  "$bin/$@" > "$work/$name.out" 2> "$work/$name.err"
  status=$?
}

expect_status() {
  [ "$status" = "$2" ] || fail "$1: exit status $status, expected $2; it said: $(head -c 400 "$work/$1.err")"
}

# expect_line NAME FILE LINE: FILE (out or err) of the run NAME holds LINE.
expect_line() {
  grep -qFx -- "$3" <(tr -d '\r' < "$work/$1.$2") || fail "$1: no line \"$3\" in its standard $2"
}

expect_count() {
  local got
  got=$(tr -d '\r' < "$work/$1.out" | grep -cF -- "$2")
  [ "$got" = "$3" ] || fail "$1: \"$2\" $got times, expected $3"
}

# Each XML document of the run's output (they are written one after another)
# is well-formed.
expect_well_formed() {
  command -v xmllint > /dev/null || return 0
  local docs=$work/$1.docs
  mkdir -p "$docs"
  (cd "$docs" && csplit -s -z -f doc "$work/$1.out" '/^<?xml /' '{*}')
  xmllint --noout "$docs"/doc* 2> "$docs/errors" ||
    fail "$1: not well-formed XML: $(head -3 "$docs/errors")"
}

# The run's output is one MARCXML document, valid against the schema of
# MARCXML (the copy the XML tests use), however many records it holds.
marcxml_schema=$here/../xmlout/schemas/MARC21slim.xsd
expect_one_marcxml_document() {
  if ! command -v xmllint > /dev/null; then
    fail "$1: xmllint (libxml2-utils) is needed to read the MARCXML"
    return
  fi
  local declarations
  declarations=$(grep -c '^<?xml ' "$work/$1.out")
  [ "$declarations" = 1 ] || fail "$1: $declarations XML declarations, expected one document"
  xmllint --noout --nonet --schema "$marcxml_schema" "$work/$1.out" 2> "$work/$1.xmllint" ||
    fail "$1: not one valid MARCXML document: $(grep -v ' validates$' "$work/$1.xmllint" | head -3)"
}

# marc_show: every sample record in every form.
for sample in lc_classification:20 lc_name_authorities:20 lc_sandburg_bibliographic:1 \
              lc_subject_authorities:20 zebra_marc8_sample:10; do
  name=${sample%%:*}
  records=${sample##*:}
  run "show_$name" marc_show --form marcxml "$samples/$name.mrc"
  expect_status "show_$name" 0
  expect_count "show_$name" "<marc:record>" "$records"
  expect_one_marcxml_document "show_$name"
  run "text_$name" marc_show --form text "$samples/$name.mrc"
  expect_status "text_$name" 0
  expect_count "text_$name" " 000     " "$records"
done
expect_line text_lc_sandburg_bibliographic out \
  " 245:10: |a Arithmetic / |c Carl Sandburg ; illustrated as an anamorphic adventure by Ted Rand."
# The MARC-8 records come out in UTF-8, the default output set.
expect_line show_zebra_marc8_sample out $'\t\t<marc:leader>00366nam a22001698a 4500</marc:leader>'
run show_zebra_in_m marc_show --in M --form marcxml "$samples/zebra_marc8_sample.mrc"
cmp -s "$work/show_zebra_in_m.out" "$work/show_zebra_marc8_sample.out" ||
  fail "show_zebra_in_m: --in M differs from the set guessed from the octets"

run mods_sandburg marc_show --form mods "$samples/lc_sandburg_bibliographic.mrc"
expect_status mods_sandburg 0
expect_line mods_sandburg out $'\t\t<titleInfo><title>Arithmetic /</title></titleInfo>'
expect_well_formed mods_sandburg
run mads_names marc_show --form mods "$samples/lc_name_authorities.mrc"
expect_status mads_names 0
expect_count mads_names "<mads>" 20
expect_well_formed mads_names
# Classification records have no MODS form: each is named, and the run fails.
run mods_classification marc_show --form mods "$samples/lc_classification.mrc"
expect_status mods_classification 1
file=$samples/lc_classification.mrc
expect_line mods_classification err \
  "marc_show: $file: record 1 (octet offset 0) skipped: no mods form for a record of format W"
expect_line mods_classification err "marc_show: $file: 20 of 20 records skipped"

# The bad record in the middle: the others all come out, it is named.
bad=$data/bad_record_in_middle.mrc
bad_line="record 3 (octet offset 1923) skipped: Directory entry 3: length '00x4' is not a number"
run show_bad marc_show "$bad"
expect_status show_bad 1
expect_count show_bad "<marc:record>" 4
for id in "n  00015403 " "n  00093008 " "n  00907109 " "n  42002886 "; do
  expect_line show_bad out $'\t\t<marc:controlfield tag="001">'"$id</marc:controlfield>"
done
expect_one_marcxml_document show_bad
expect_line show_bad err "marc_show: $bad: $bad_line"
expect_line show_bad err "marc_show: $bad: 1 of 5 records skipped"

# Command lines the programs refuse.
run show_no_file marc_show --form marcxml
expect_status show_no_file 2
run show_bad_set marc_show --in X "$bad"
expect_status show_bad_set 2
expect_line show_bad_set err "marc_show: Invalid value for CharacterSetIn property"
run show_missing marc_show "$work/no-such-file.mrc"
expect_status show_missing 2

# marc_convert: MARC-8 to UTF-8 and UTF-8 to MARC-8 and back.
run to_utf8 marc_convert --to utf8 "$samples/zebra_marc8_sample.mrc" "$work/zebra_utf8.mrc"
expect_status to_utf8 0
run to_utf8_shown marc_show --form text "$work/zebra_utf8.mrc"
expect_count to_utf8_shown " 000     " 10
expect_line to_utf8_shown out " 000     00366nam a22001698a 4500"
# A peer converter reads the same characters out of the MARC-8 file. The
# record store drops blanks at the end of a subfield, which changes the
# record's length; leader/09 says UTF-8 only in ours.
if command -v yaz-marcdump > /dev/null; then
  comparable() { sed -e 's/ *$//' -e '/^[0-9]\{5\}/s/^[0-9]\{5\}\(....\)./LLLLL\1a/'; }
  diff <(yaz-marcdump -f MARC-8 -t UTF-8 "$samples/zebra_marc8_sample.mrc" | comparable) \
       <(yaz-marcdump "$work/zebra_utf8.mrc" | comparable) > /dev/null ||
    fail "to_utf8: the records differ from yaz-marcdump's conversion"
fi
run to_marc8 marc_convert --to marc8 "$samples/lc_name_authorities.mrc" "$work/names_marc8.mrc"
expect_status to_marc8 0
run to_marc8_shown marc_show --in M --out M --form text "$work/names_marc8.mrc"
expect_count to_marc8_shown " 000     " 20
expect_line to_marc8_shown out " 000     00549cz   2200169n  4500"
# "Ārmīn, Muħsin": the macron (E5) stands before its letter in MARC-8, which
# has no h with stroke: that is written as a numeric reference.
grep -qaFx $' 100:1 : |a \xE5Arm\xE5in, Mu&#x0127;sin' <(tr -d '\r' < "$work/to_marc8_shown.out") ||
  fail "to_marc8: the 100 of Armin is not in MARC-8"
run back_to_utf8 marc_convert --to utf8 "$work/names_marc8.mrc" "$work/names_utf8.mrc"
expect_status back_to_utf8 0
run names_again marc_show --form marcxml "$work/names_utf8.mrc"
run names_first marc_show --form marcxml "$samples/lc_name_authorities.mrc"
# The leaders give the lengths as read; everything else reads back the same.
diff <(grep -v "<marc:leader>" "$work/names_first.out") <(grep -v "<marc:leader>" "$work/names_again.out") > /dev/null ||
  fail "back_to_utf8: the records do not read back as they were"
# A record whose last field is tagged with letters keeps it, and its length.
run to_utf8_letters marc_convert --to utf8 "$data/letter_tags.mrc" "$work/letter_tags_utf8.mrc"
expect_status to_utf8_letters 0
written=$(wc -c < "$work/letter_tags_utf8.mrc")
[ "$written" = 428 ] || fail "to_utf8_letters: $written octets written, expected 428"
run letter_tags_shown marc_show --form text "$work/letter_tags_utf8.mrc"
expect_line letter_tags_shown out " CAT:  : |a UNIONCATALOG |c 20240101 |l 50 |h 1200"
if command -v yaz-marcdump > /dev/null; then
  diff <(yaz-marcdump "$data/letter_tags.mrc" | sed '1s/^\(.\{9\}\) /\1a/') \
       <(yaz-marcdump "$work/letter_tags_utf8.mrc") > /dev/null ||
    fail "to_utf8_letters: the record differs from yaz-marcdump's reading of it"
fi
# A MARC-8 record held in MARC-8 keeps its 066 (the sets it uses) and comes
# back as it was; made UTF-8, it has none.
m8=$data/marc8_with_066.mrc
run show_066 marc_show --out M --form text "$m8"
expect_line show_066 out " 066:  : |c (N"
run to_marc8_066 marc_convert --to marc8 "$m8" "$work/marc8_066.mrc"
expect_status to_marc8_066 0
cmp -s "$m8" "$work/marc8_066.mrc" || fail "to_marc8_066: the MARC-8 record did not come back as it was"
run to_utf8_066 marc_convert --to utf8 "$m8" "$work/utf8_066.mrc"
expect_status to_utf8_066 0
run to_utf8_066_shown marc_show --form text "$work/utf8_066.mrc"
expect_count to_utf8_066_shown " 066:" 0
expect_line to_utf8_066_shown out $' 245:10: |a \xD0\x9C\xD0\xB8\xD1\x80 / |c Mu\xCC\x88ller.'
run convert_bad marc_convert --to utf8 "$bad" "$work/bad_utf8.mrc"
expect_status convert_bad 1
expect_line convert_bad err "marc_convert: $bad: $bad_line"
run convert_bad_shown marc_show "$work/bad_utf8.mrc"
expect_status convert_bad_shown 0
expect_count convert_bad_shown "<marc:record>" 4
expect_one_marcxml_document convert_bad_shown
run convert_no_target marc_convert "$bad" "$work/x.mrc"
expect_status convert_no_target 2

# A record the read takes without all it holds: each program names on the
# standard error, a line each, the field it could not keep (its tag is not
# three letters or digits) and the 008 a later one replaced, and still writes
# the record; that alone does not fail the run. The record before it is
# read whole and named nowhere.
lost=$data/lost_fields.mrc
lost_tag="record 2 (octet offset 125): Field not kept: tag '30-' is not three ASCII letters or digits"
lost_008="record 2 (octet offset 125): Field not kept: the 008 '850101s1985    xx            000 0 eng d', which a later 008 of the record replaced"
expect_lost() {
  expect_status "$1" 0
  expect_line "$1" err "$2: $lost: $lost_tag"
  expect_line "$1" err "$2: $lost: $lost_008"
  local lines
  lines=$(grep -c . "$work/$1.err")
  [ "$lines" = "$3" ] || fail "$1: $lines lines on its standard error, expected $3"
}
run convert_lost marc_convert --to utf8 "$lost" "$work/lost_utf8.mrc"
expect_lost convert_lost marc_convert 2
run convert_lost_shown marc_show --form text "$work/lost_utf8.mrc"
expect_count convert_lost_shown " 000     " 2
expect_count convert_lost_shown " 30-" 0
expect_count convert_lost_shown " 008     " 2
expect_line convert_lost_shown out " 008     240101s2024    xx            000 0 eng d"
expect_line convert_lost_shown out " 245:10: |a Two 008s and a bad tag."
# What the written records lost is gone from them: read again, they say nothing.
expect_status convert_lost_shown 0
[ -s "$work/convert_lost_shown.err" ] && fail "convert_lost_shown: said $(head -c 400 "$work/convert_lost_shown.err")"
run show_lost marc_show "$lost"
expect_lost show_lost marc_show 2
expect_count show_lost "<marc:record>" 2
expect_one_marcxml_document show_lost
run edit_lost marc_edit "$lost" "$work/lost_edited.mrc"
expect_lost edit_lost marc_edit 3
expect_line edit_lost err "marc_edit: records written: 2, subfields moved: 0"

# marc_edit: a note added, a place moved in front of a topic.
run edit_places marc_edit "$data/subject_places.mrc" "$work/places.mrc"
expect_status edit_places 0
expect_line edit_places err "marc_edit: records written: 1, subfields moved: 1"
run edit_places_shown marc_show --form text "$work/places.mrc"
expect_line edit_places_shown out " 500:  : |a Record edited with marc_edit."
expect_line edit_places_shown out " 650: 0: |a Music |z Wales |x History and criticism"
expect_line edit_places_shown out " 650: 0: |a Folk songs, Welsh |z Wales |x History"
run edit_sandburg marc_edit "$samples/lc_sandburg_bibliographic.mrc" "$work/sandburg.mrc"
expect_status edit_sandburg 0
expect_line edit_sandburg err "marc_edit: records written: 1, subfields moved: 0"
run edit_sandburg_shown marc_show --form text "$work/sandburg.mrc"
# The note stands among the 5XX fields, after those the record had.
tr -d '\r' < "$work/edit_sandburg_shown.out" | grep -A1 "^ 520:" | grep -qFx " 500:  : |a Record edited with marc_edit." ||
  fail "edit_sandburg: the note is not behind the 520"
expect_line edit_sandburg_shown out " 650: 0: |a Arithmetic |x Juvenile poetry."
run edit_bad marc_edit "$bad" "$work/bad_edited.mrc"
expect_status edit_bad 1
expect_line edit_bad err "marc_edit: $bad: $bad_line"
expect_line edit_bad err "marc_edit: records written: 4, subfields moved: 0"
run edit_bad_shown marc_show --form text "$work/bad_edited.mrc"
expect_count edit_bad_shown " 500:  : |a Record edited with marc_edit." 4

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the examples failed" >&2
  exit 1
fi
echo "examples: all checks passed"

// The one table of character labels.

#include "labels/label_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace marc::labels {
namespace {

using charobject::NamedChar;

// Makes a row for a plain ASCII character, which is kept in the row itself. The NamedChar field
// has to hold something, so it gets kFill, which does not identify the row. The cast to unsigned
// char keeps a char that is signed on the platform from being sign-extended into a huge code
// point; '_' gives 0x5F.
constexpr LabelEntry Literal(std::string_view name, char c) {
  return {name, LabelKind::kLiteral, c, NamedChar::kFill, static_cast<unsigned char>(c)};
}
// Makes a row that carries both the identifier of a named character and its code point. The two
// are written side by side by hand and must mean the same character; FindNamedLabel compares the
// code point only and hands back the row with its identifier.
constexpr LabelEntry Named(std::string_view name, NamedChar id, char32_t code_point) {
  return {name, LabelKind::kNamed, '\0', id, code_point};
}
// Holds the same data as a Named row and differs in its kind alone. That lets FindNamedLabel
// search both groups in one pass, while a caller can still tell a directional control from a
// visible character.
constexpr LabelEntry Bidi(std::string_view name, NamedChar id, char32_t code_point) {
  return {name, LabelKind::kBidi, '\0', id, code_point};
}
// Makes a row known by its code point alone; kFill is a filler here as well. Rows of this kind are
// entered in kByBlockCodePoint, so their code points must lie from U+0590 to U+06FF.
constexpr LabelEntry CodePoint(std::string_view name, char32_t code_point) {
  return {name, LabelKind::kCodePoint, '\0', NamedChar::kFill, code_point};
}

// The names are spelled as the cataloguers' notation has them, unusual
// spellings ("sergol", "superscirpt", "letterr rreh") and the two blanks of
// "Arabic  digit 8 extended" included.
constexpr LabelEntry kRows[] = {
    // Spacing marks
    Literal("underscore (spacing)", '_'),
    Literal("tilde (spacing)", '~'),
    Literal("circumflex (spacing)", '^'),
    // Special characters and diacritics
    Named("alif", NamedChar::kAlif, 0x02BC),
    Named("ayn", NamedChar::kAyn, 0x02BB),
    Named("miagkii znak", NamedChar::kMiagkiiZnak, 0x02B9),
    Named("tverdii znak", NamedChar::kTvyerdiZnak, 0x02BA),
    Named("dot middle", NamedChar::kDotMiddle, 0x00B7),
    Named("flat", NamedChar::kFlat, 0x266D),
    Named("O hook", NamedChar::kOHookUpper, 0x01A0),
    Named("U hook", NamedChar::kUHookUpper, 0x01AF),
    Named("O slash", NamedChar::kOSlashUpper, 0x00D8),
    Named("L slash", NamedChar::kLSlashUpper, 0x0141),
    Named("D slash", NamedChar::kDSlashUpper, 0x0110),
    Named("Thorn", NamedChar::kThornUpper, 0x00DE),
    Named("AE ligature", NamedChar::kAEUpper, 0x00C6),
    Named("OE ligature", NamedChar::kOEUpper, 0x0152),
    Named("l slash", NamedChar::kLSlashLower, 0x0142),
    Named("o slash", NamedChar::kOSlashLower, 0x00F8),
    Named("d slash", NamedChar::kDSlashLower, 0x0111),
    Named("thorn", NamedChar::kThornLower, 0x00FE),
    Named("ae ligature", NamedChar::kAELower, 0x00E6),
    Named("oe ligature", NamedChar::kOELower, 0x0153),
    Named("i without dot", NamedChar::kIDotless, 0x0131),
    Named("pound sterling", NamedChar::kBritishPound, 0x00A3),
    Named("eth", NamedChar::kEth, 0x00F0),
    Named("o hook", NamedChar::kOHookLower, 0x01A1),
    Named("u hook", NamedChar::kUHookLower, 0x01B0),
    Named("degree", NamedChar::kDegree, 0x00B0),
    Named("l script", NamedChar::kLScript, 0x2113),
    Named("sharp", NamedChar::kSharp, 0x266F),
    Named("? inverted", NamedChar::kQuestionInverted, 0x00BF),
    Named("! inverted", NamedChar::kExclamationInverted, 0x00A1),
    Named("pseudo question", NamedChar::kQuestionPseudo, 0x0309),
    Named("grave", NamedChar::kGrave, 0x0300),
    Named("acute", NamedChar::kAcute, 0x0301),
    Named("circumflex (non-spacing)", NamedChar::kCircumflex, 0x0302),
    Named("tilde (non-spacing)", NamedChar::kTilde, 0x0303),
    Named("macron", NamedChar::kMacron, 0x0304),
    Named("breve", NamedChar::kBreve, 0x0306),
    Named("dot above", NamedChar::kDotAbove, 0x0307),
    Named("umlaut", NamedChar::kUmlaut, 0x0308),
    Named("hacek", NamedChar::kHacek, 0x030C),
    Named("angstrom", NamedChar::kAngstrom, 0x030A),
    Named("ligature left half", NamedChar::kLigatureLeft, 0xFE20),
    Named("ligature right half", NamedChar::kLigatureRight, 0xFE21),
    Named("high comma off-center", NamedChar::kCommaHighOffCenter, 0x0315),
    Named("double acute", NamedChar::kAcuteDouble, 0x030B),
    Named("candrabindu", NamedChar::kCandrabindu, 0x0310),
    Named("cedilla", NamedChar::kCedilla, 0x0327),
    Named("right hook", NamedChar::kHookRight, 0x0328),
    Named("dot below", NamedChar::kDotBelow, 0x0323),
    Named("double dot below", NamedChar::kDotBelowDouble, 0x0324),
    Named("circle below", NamedChar::kCircleBelow, 0x0325),
    Named("double underscore", NamedChar::kUnderscoreDouble, 0x0333),
    Named("underscore (non-spacing)", NamedChar::kUnderscore, 0x0332),
    Named("left hook", NamedChar::kHookLeft, 0x0326),
    Named("inverted cedilla", NamedChar::kCedillaRight, 0x031C),
    Named("upadhmaniya", NamedChar::kUpadhmaniya, 0x032E),
    Named("double tilde left half", NamedChar::kTildeDoubleLeft, 0xFE22),
    Named("double tilde right half", NamedChar::kTildeDoubleRight, 0xFE23),
    Named("high comma centered", NamedChar::kCommaHighCentered, 0x0313),
    // Bidirectional controls
    Bidi("RTL", NamedChar::kRightToLeftMarker, 0x200F),
    Bidi("LTR", NamedChar::kLeftToRightMarker, 0x200E),
    Bidi("LTRE", NamedChar::kLeftToRightEmbedding, 0x202A),
    Bidi("RTLE", NamedChar::kRightToLeftEmbedding, 0x202B),
    Bidi("PDF", NamedChar::kPopDirectionalFormatting, 0x202C),
    Bidi("LTRO", NamedChar::kLeftToRightOverride, 0x202D),
    Bidi("RTLO", NamedChar::kRightToLeftOverride, 0x202E),
    // Hebrew characters
    CodePoint("Hebrew accent etnahta", 0x0591),
    CodePoint("Hebrew accent segol", 0x0592),
    CodePoint("Hebrew accent shalshelet", 0x0593),
    CodePoint("Hebrew accent zaqef qatan", 0x0594),
    CodePoint("Hebrew accent zaqef gadol", 0x0595),
    CodePoint("Hebrew accent tipeha", 0x0596),
    CodePoint("Hebrew accent revia", 0x0597),
    CodePoint("Hebrew accent zarqa", 0x0598),
    CodePoint("Hebrew accent pashta", 0x0599),
    CodePoint("Hebrew accent yetiv", 0x059A),
    CodePoint("Hebrew accent tevir", 0x059B),
    CodePoint("Hebrew accent geresh", 0x059C),
    CodePoint("Hebrew geresh muqdam", 0x059D),
    CodePoint("Hebrew accent gershayim", 0x059E),
    CodePoint("Hebrew accent qarney para", 0x059F),
    CodePoint("Hebrew accent telisha gedola", 0x05A0),
    CodePoint("Hebrew accent pazer", 0x05A1),
    CodePoint("Hebrew accent munah", 0x05A3),
    CodePoint("Hebrew accent mahapakh", 0x05A4),
    CodePoint("Hebrew accent merkha", 0x05A5),
    CodePoint("Hebrew accent merkha kefula", 0x05A6),
    CodePoint("Hebrew accent darga", 0x05A7),
    CodePoint("Hebrew accent qadma", 0x05A8),
    CodePoint("Hebrew accent telisha qetana", 0x05A9),
    CodePoint("Hebrew accent yerah ben yomo", 0x05AA),
    CodePoint("Hebrew accent ole", 0x05AB),
    CodePoint("Hebrew accent iluy", 0x05AC),
    CodePoint("Hebrew accent dehi", 0x05AD),
    CodePoint("Hebrew accent zinor", 0x05AE),
    CodePoint("Hebrew mark masora circle", 0x05AF),
    CodePoint("Hebrew point sheva", 0x05B0),
    CodePoint("Hebrew point hataf segol", 0x05B1),
    CodePoint("Hebrew point hataf patah", 0x05B2),
    CodePoint("Hebrew point hataf qamats", 0x05B3),
    CodePoint("Hebrew point hiriq", 0x05B4),
    CodePoint("Hebrew point tsere", 0x05B5),
    CodePoint("Hebrew point sergol", 0x05B6),
    CodePoint("Hebrew point patah", 0x05B7),
    CodePoint("Hebrew point qamats", 0x05B8),
    CodePoint("Hebrew point holam", 0x05B9),
    CodePoint("Hebrew point qubuts", 0x05BB),
    CodePoint("Hebrew point dagesh or mapiq", 0x05BC),
    CodePoint("Hebrew point meteg", 0x05BD),
    CodePoint("Hebrew punctuation maqaf", 0x05BE),
    CodePoint("Hebrew point rafe", 0x05BF),
    CodePoint("Hebrew punctuation paseq", 0x05C0),
    CodePoint("Hebrew point shin dot", 0x05C1),
    CodePoint("Hebrew sin dot", 0x05C2),
    CodePoint("Hebrew punctuation sof pasuq", 0x05C3),
    CodePoint("Hebrew mark upper dot", 0x05C4),
    CodePoint("Hebrew letter alef", 0x05D0),
    CodePoint("Hebrew letter bet", 0x05D1),
    CodePoint("Hebrew letter gimel", 0x05D2),
    CodePoint("Hebrew letter dalet", 0x05D3),
    CodePoint("Hebrew letter he", 0x05D4),
    CodePoint("Hebrew letter vav", 0x05D5),
    CodePoint("Hebrew letter zayin", 0x05D6),
    CodePoint("Hebrew letter het", 0x05D7),
    CodePoint("Hebrew letter tet", 0x05D8),
    CodePoint("Hebrew letter yod", 0x05D9),
    CodePoint("Hebrew letter final kaf", 0x05DA),
    CodePoint("Hebrew letter kaf", 0x05DB),
    CodePoint("Hebrew letter lamed", 0x05DC),
    CodePoint("Hebrew letter final mem", 0x05DD),
    CodePoint("Hebrew letter mem", 0x05DE),
    CodePoint("Hebrew letter final nun", 0x05DF),
    CodePoint("Hebrew letter nun", 0x05E0),
    CodePoint("Hebrew letter samekh", 0x05E1),
    CodePoint("Hebrew letter ayin", 0x05E2),
    CodePoint("Hebrew letter final pe", 0x05E3),
    CodePoint("Hebrew letter pe", 0x05E4),
    CodePoint("Hebrew letter final tsadi", 0x05E5),
    CodePoint("Hebrew letter tsadi", 0x05E6),
    CodePoint("Hebrew letter qof", 0x05E7),
    CodePoint("Hebrew letter resh", 0x05E8),
    CodePoint("Hebrew letter shin", 0x05E9),
    CodePoint("Hebrew letter tav", 0x05EA),
    CodePoint("Hebrew ligature Yiddish double vav", 0x05F0),
    CodePoint("Hebrew ligature Yiddish vav yod", 0x05F1),
    CodePoint("Hebrew ligature Yiddish double yod", 0x05F2),
    CodePoint("Hebrew punctuation geresh", 0x05F3),
    CodePoint("Hebrew punctuation gershayim", 0x05F4),
    // Arabic characters
    CodePoint("Arabic number sign", 0x0600),
    CodePoint("Arabic sign sanah", 0x0601),
    CodePoint("Arabic footnote marker", 0x0602),
    CodePoint("Arabic sign safha", 0x0603),
    CodePoint("Arabic comma", 0x060C),
    CodePoint("Arabic date separator", 0x060D),
    CodePoint("Arabic poetic verse sign", 0x060E),
    CodePoint("Arabic sign misra", 0x060F),
    CodePoint("Arabic sign sallallahou", 0x0610),
    CodePoint("Arabic sign alayhe assallam", 0x0611),
    CodePoint("Arabic sign rahmatullah alayhe", 0x0612),
    CodePoint("Arabic sign radi allahou anhu", 0x0613),
    CodePoint("Arabic sign takhallus", 0x0614),
    CodePoint("Arabic small high tah", 0x0615),
    CodePoint("Arabic semicolon", 0x061B),
    CodePoint("Arabic question mark", 0x061F),
    CodePoint("Arabic letter hamza", 0x0621),
    CodePoint("Arabic letter alef with madda above", 0x0622),
    CodePoint("Arabic letter alef with hamza above", 0x0623),
    CodePoint("Arabic letter waw with hamza above", 0x0624),
    CodePoint("Arabic letter alef with hamza below", 0x0625),
    CodePoint("Arabic letter yeh with hamza above", 0x0626),
    CodePoint("Arabic letter alef", 0x0627),
    CodePoint("Arabic letter beh", 0x0628),
    CodePoint("Arabic letter teh marbuta", 0x0629),
    CodePoint("Arabic letter teh", 0x062A),
    CodePoint("Arabic letter theh", 0x062B),
    CodePoint("Arabic letter jeem", 0x062C),
    CodePoint("Arabic letter hah", 0x062D),
    CodePoint("Arabic letter khah", 0x062E),
    CodePoint("Arabic letter dal", 0x062F),
    CodePoint("Arabic letter thal", 0x0630),
    CodePoint("Arabic letter reh", 0x0631),
    CodePoint("Arabic letter zain", 0x0632),
    CodePoint("Arabic letter seen", 0x0633),
    CodePoint("Arabic letter sheen", 0x0634),
    CodePoint("Arabic letter sad", 0x0635),
    CodePoint("Arabic letter dad", 0x0636),
    CodePoint("Arabic letter tah", 0x0637),
    CodePoint("Arabic letter zah", 0x0638),
    CodePoint("Arabic letter ain", 0x0639),
    CodePoint("Arabic letter ghain", 0x063A),
    CodePoint("Arabic tatweel", 0x0640),
    CodePoint("Arabic letter feh", 0x0641),
    CodePoint("Arabic letter qaf", 0x0642),
    CodePoint("Arabic letter kaf", 0x0643),
    CodePoint("Arabic letter lam", 0x0644),
    CodePoint("Arabic letter meem", 0x0645),
    CodePoint("Arabic letter noon", 0x0646),
    CodePoint("Arabic letter heh", 0x0647),
    CodePoint("Arabic letter waw", 0x0648),
    CodePoint("Arabic letter alef maksura", 0x0649),
    CodePoint("Arabic letter yeh", 0x064A),
    CodePoint("Arabic fathatan", 0x064B),
    CodePoint("Arabic dammatan", 0x064C),
    CodePoint("Arabic kasratan", 0x064D),
    CodePoint("Arabic fatha", 0x064E),
    CodePoint("Arabic damma", 0x064F),
    CodePoint("Arabic kasra", 0x0650),
    CodePoint("Arabic shadda", 0x0651),
    CodePoint("Arabic sukun", 0x0652),
    CodePoint("Arabic maddah above", 0x0653),
    CodePoint("Arabic hamza above", 0x0654),
    CodePoint("Arabic hamza below", 0x0655),
    CodePoint("Arabic subscript alef", 0x0656),
    CodePoint("Arabic inverted damma", 0x0657),
    CodePoint("Arabic mark noon ghunna", 0x0658),
    CodePoint("Arabic digit 0", 0x0660),
    CodePoint("Arabic digit 1", 0x0661),
    CodePoint("Arabic digit 2", 0x0662),
    CodePoint("Arabic digit 3", 0x0663),
    CodePoint("Arabic digit 4", 0x0664),
    CodePoint("Arabic digit 5", 0x0665),
    CodePoint("Arabic digit 6", 0x0666),
    CodePoint("Arabic digit 7", 0x0667),
    CodePoint("Arabic digit 8", 0x0668),
    CodePoint("Arabic digit 9", 0x0669),
    CodePoint("Arabic percent sign", 0x066A),
    CodePoint("Arabic decimal separator", 0x066B),
    CodePoint("Arabic thousands separator", 0x066C),
    CodePoint("Arabic five pointed star", 0x066D),
    CodePoint("Arabic letter dotless beh", 0x066E),
    CodePoint("Arabic letter dotless qaf", 0x066F),
    CodePoint("Arabic letter superscirpt alef", 0x0670),
    CodePoint("Arabic letter alef wasla", 0x0671),
    CodePoint("Arabic letter alef with wavy hamza above", 0x0672),
    CodePoint("Arabic letter alef with wavy hamza below", 0x0673),
    CodePoint("Arabic letter high hamza", 0x0674),
    CodePoint("Arabic letter high hamza alef", 0x0675),
    CodePoint("Arabic letter high hamza waw", 0x0676),
    CodePoint("Arabic letter U with hamza above", 0x0677),
    CodePoint("Arabic letter high hamza yeh", 0x0678),
    CodePoint("Arabic letter tteh", 0x0679),
    CodePoint("Arabic letter tteheh", 0x067A),
    CodePoint("Arabic letter beeh", 0x067B),
    CodePoint("Arabic letter teh with ring", 0x067C),
    CodePoint("Arabic letter teh with three dots above downwards", 0x067D),
    CodePoint("Arabic letter peh", 0x067E),
    CodePoint("Arabic letter teheh", 0x067F),
    CodePoint("Arabic letter beheh", 0x0680),
    CodePoint("Arabic letter hah with hamza above", 0x0681),
    CodePoint("Arabic letter hah with two dots vertical above", 0x0682),
    CodePoint("Arabic letter nyeh", 0x0683),
    CodePoint("Arabic letter dyeh", 0x0684),
    CodePoint("Arabic letter hah with three dots above", 0x0685),
    CodePoint("Arabic letter tcheh", 0x0686),
    CodePoint("Arabic letter tcheheh", 0x0687),
    CodePoint("Arabic letter ddal", 0x0688),
    CodePoint("Arabic letter dal with ring", 0x0689),
    CodePoint("Arabic letter dal with dot below below", 0x068A),
    CodePoint("Arabic letter dal with dot below and small tah", 0x068B),
    CodePoint("Arabic letter dahal", 0x068C),
    CodePoint("Arabic letter ddahal", 0x068D),
    CodePoint("Arabic letter dul", 0x068E),
    CodePoint("Arabic letter dal with three dots above downwards", 0x068F),
    CodePoint("Arabic letter dal with four dots above", 0x0690),
    CodePoint("Arabic letterr rreh", 0x0691),
    CodePoint("Arabic letter reh with small V", 0x0692),
    CodePoint("Arabic letter reh with ring", 0x0693),
    CodePoint("Arabic letter reh with dot below", 0x0694),
    CodePoint("Arabic letter reh with small V below", 0x0695),
    CodePoint("Arabic letter reh with dot below and dot above", 0x0696),
    CodePoint("Arabic letter reh with two dots above", 0x0697),
    CodePoint("Arabic letter jeh", 0x0698),
    CodePoint("Arabic letter reh with four dots above", 0x0699),
    CodePoint("Arabic letter seen with dot below and dot above", 0x069A),
    CodePoint("Arabic letter seen with three dots below", 0x069B),
    CodePoint("Arabic letter seen with three dots below and three dots above", 0x069C),
    CodePoint("Arabic letter sad with two dots below", 0x069D),
    CodePoint("Arabic letter sad with three dots above", 0x069E),
    CodePoint("Arabic letter tah with three dots above", 0x069F),
    CodePoint("Arabic letter ain with three dots above", 0x06A0),
    CodePoint("Arabic letter dotless feh", 0x06A1),
    CodePoint("Arabic letter feh with dot moved below", 0x06A2),
    CodePoint("Arabic letter feh with dot below", 0x06A3),
    CodePoint("Arabic letter veh", 0x06A4),
    CodePoint("Arabic letter feh with three dots below", 0x06A5),
    CodePoint("Arabic letter peheh", 0x06A6),
    CodePoint("Arabic letter qaf with dot above", 0x06A7),
    CodePoint("Arabic letter qaf with three dots above", 0x06A8),
    CodePoint("Arabic letter keheh", 0x06A9),
    CodePoint("Arabic letter swash kaf", 0x06AA),
    CodePoint("Arabic letter kaf with ring", 0x06AB),
    CodePoint("Arabic letter kaf with dot above", 0x06AC),
    CodePoint("Arabic letter ng", 0x06AD),
    CodePoint("Arabic letter kaf with three dots below", 0x06AE),
    CodePoint("Arabic letter gaf", 0x06AF),
    CodePoint("Arabic letter gaf with ring", 0x06B0),
    CodePoint("Arabic letter ngoeh", 0x06B1),
    CodePoint("Arabic letter gaf with two dots below", 0x06B2),
    CodePoint("Arabic letter gueh", 0x06B3),
    CodePoint("Arabic letter gaf with three dots above", 0x06B4),
    CodePoint("Arabic letter lam with small V", 0x06B5),
    CodePoint("Arabic letter lam with dot above", 0x06B6),
    CodePoint("Arabic letter lam with three dots above", 0x06B7),
    CodePoint("Arabic letter lam with three dots below", 0x06B8),
    CodePoint("Arabic letter noon with dot", 0x06B9),
    CodePoint("Arabic letter noon ghunna", 0x06BA),
    CodePoint("Arabic letter rnoon", 0x06BB),
    CodePoint("Arabic letter noon with ring", 0x06BC),
    CodePoint("Arabic letter noon with three dots above", 0x06BD),
    CodePoint("Arabic letter heh doachashmee", 0x06BE),
    CodePoint("Arabic letter tcheh with dot above", 0x06BF),
    CodePoint("Arabic letter heh with yeh above", 0x06C0),
    CodePoint("Arabic letter heh goal", 0x06C1),
    CodePoint("Arabic letter heh goal with hamza above", 0x06C2),
    CodePoint("Arabic letter teh marbuta goal", 0x06C3),
    CodePoint("Arabic letter waw with ring", 0x06C4),
    CodePoint("Arabic letter Kirghiz oe", 0x06C5),
    CodePoint("Arabic letter oe", 0x06C6),
    CodePoint("Arabic letter u", 0x06C7),
    CodePoint("Arabic letter yu", 0x06C8),
    CodePoint("Arabic letter Kirghiz yu", 0x06C9),
    CodePoint("Arabic letter waw with two dots above", 0x06CA),
    CodePoint("Arabic letter ve", 0x06CB),
    CodePoint("Arabic letter Farsi yeh", 0x06CC),
    CodePoint("Arabic letter yeh with tail", 0x06CD),
    CodePoint("Arabic letter yeh with small v", 0x06CE),
    CodePoint("Arabic letter waw with dot above", 0x06CF),
    CodePoint("Arabic letter e", 0x06D0),
    CodePoint("Arabic letter yeh with three dots below", 0x06D1),
    CodePoint("Arabic letter yeh barree", 0x06D2),
    CodePoint("Arabic letter yeh barree with hamza above", 0x06D3),
    CodePoint("Arabic full stop", 0x06D4),
    CodePoint("Arabic letter ae", 0x06D5),
    CodePoint("Arabic small high ligature sad with lam with alef maksura", 0x06D6),
    CodePoint("Arabic small high ligature qaf with lam with alef maksura", 0x06D7),
    CodePoint("Arabic small high meem initial form", 0x06D8),
    CodePoint("Arabic small high lam alef", 0x06D9),
    CodePoint("Arabic small high jeem", 0x06DA),
    CodePoint("Arabic small high three dots", 0x06DB),
    CodePoint("Arabic small high seen", 0x06DC),
    CodePoint("Arabic end of ayah", 0x06DD),
    CodePoint("Arabic start of rub el hizb", 0x06DE),
    CodePoint("Arabic small high rounded zero", 0x06DF),
    CodePoint("Arabic small high upright rectangular zero", 0x06E0),
    CodePoint("Arabic small high dotless head of khah", 0x06E1),
    CodePoint("Arabic small high meem isolated form", 0x06E2),
    CodePoint("Arabic small low seen", 0x06E3),
    CodePoint("Arabic small high madda", 0x06E4),
    CodePoint("Arabic small waw", 0x06E5),
    CodePoint("Arabic small yeh", 0x06E6),
    CodePoint("Arabic small high yeh", 0x06E7),
    CodePoint("Arabic small high noon", 0x06E8),
    CodePoint("Arabic place of sajdah", 0x06E9),
    CodePoint("Arabic empty centre low stop", 0x06EA),
    CodePoint("Arabic empty centre high stop", 0x06EB),
    CodePoint("Arabic rounded high stop with filled centre", 0x06EC),
    CodePoint("Arabic small low meem", 0x06ED),
    CodePoint("Arabic letter dal with inverted v", 0x06EE),
    CodePoint("Arabic letter reh with inverted v", 0x06EF),
    CodePoint("Arabic digit 0 extended", 0x06F0),
    CodePoint("Arabic digit 1 extended", 0x06F1),
    CodePoint("Arabic digit 2 extended", 0x06F2),
    CodePoint("Arabic digit 3 extended", 0x06F3),
    CodePoint("Arabic digit 4 extended", 0x06F4),
    CodePoint("Arabic digit 5 extended", 0x06F5),
    CodePoint("Arabic digit 6 extended", 0x06F6),
    CodePoint("Arabic digit 7 extended", 0x06F7),
    CodePoint("Arabic  digit 8 extended", 0x06F8),
    CodePoint("Arabic digit 9 extended", 0x06F9),
    CodePoint("Arabic letter sheen with dot below", 0x06FA),
    CodePoint("Arabic letter dad with dot below", 0x06FB),
    CodePoint("Arabic letter ghain with dot below", 0x06FC),
    CodePoint("Arabic sign Sindhi ampersand", 0x06FD),
    CodePoint("Arabic sign Sindhi postposition men", 0x06FE),
    CodePoint("Arabic letter heh with inverted v", 0x06FF),
};

// The total is the sum of the groups: 3 literals, 59 named characters, 7 bidirectional controls,
// 82 Hebrew and 227 Arabic rows. A new row needs this number changed together with the count of
// its own group, which the checks below hold separately.
static_assert(std::size(kRows) == 378);

// The named characters and bidirectional controls stand together after the
// three spacing marks.
constexpr std::size_t kFirstNamedRow = 3;
// The 59 named characters come first and the 7 controls after them, so together they fill rows 3
// to 68 and the Hebrew and Arabic rows start at 69. The 59 is written again in groups_in_order and
// must change in both places.
constexpr std::size_t kNamedRows = 59 + 7;

// Checks that each row is of the kind its position calls for. FindNamedLabel relies on this: it
// searches a fixed stretch of rows and does not look at their kind.
constexpr bool groups_in_order() {
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    // The limits are tested in rising order, so each branch needs only its upper end. Rows 0 to 2
    // must be literals, 3 to 61 named, 62 to 68 bidirectional, and the rest code points.
    const LabelKind want = i < kFirstNamedRow                ? LabelKind::kLiteral
                           : i < kFirstNamedRow + 59         ? LabelKind::kNamed
                           : i < kFirstNamedRow + kNamedRows ? LabelKind::kBidi
                                                             : LabelKind::kCodePoint;
    if (kRows[i].kind != want) return false;
  }
  return true;
}
// A row put into the wrong group fails here even when the total is right, for instance when a
// control is placed among the Hebrew letters.
static_assert(groups_in_order());


// Checks the limits on the length of a name and on what it may contain, so that a name set between
// the opening and closing marks makes a readable label.
constexpr bool names_fit_the_notation() {
  for (const LabelEntry& row : kRows) {
    // The shortest names, such as "ayn", "eth" and "RTL", have exactly three octets. The upper
    // limit counts the name together with both marks, since kLongestLabel is compared with the
    // whole label; a longer name needs that constant raised first.
    if (row.name.size() < 3 || row.name.size() + kLabelOpen.size() + kLabelClose.size() > kLongestLabel)
      return false;
    // A mark inside a name could not be told from the mark that bounds the label, so neither may
    // occur in one.
    if (row.name.find(kLabelOpen) != std::string_view::npos ||
        row.name.find(kLabelClose) != std::string_view::npos)
      return false;
  }
  return true;
}
static_assert(names_fit_the_notation());

// Indices of the rows in the order of their names, for the search by name.
constexpr auto kByName = [] {
  // The rows themselves cannot be sorted by name, because their grouping is what FindNamedLabel
  // depends on. Sorting indices leaves them in place, and 16 bits are ample for 378 of them.
  std::array<std::uint16_t, std::size(kRows)> order{};
  // The order starts as 0, 1, 2 and so on, so that every row is present exactly once before the
  // sort moves the indices about.
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint16_t>(i);
  // The names are the sort key and are compared octet by octet, so capitals come before small
  // letters and a blank before both: "O hook" stands well ahead of "o hook". FindLabelByName must
  // search with this same key and comparison, or it would miss names that are there.
  std::ranges::sort(order, {}, [](std::uint16_t i) { return kRows[i].name; });
  return order;
}();

// In sorted order equal names stand next to each other, so comparing each name with the one before
// it finds every duplicate. Names that differ in case only, such as "Thorn" and "thorn", count as
// different, as they must: they name different characters.
constexpr bool names_unique() {
  for (std::size_t i = 1; i < kByName.size(); ++i)
    if (kRows[kByName[i - 1]].name == kRows[kByName[i]].name) return false;
  return true;
}
// With a duplicate, FindLabelByName would return just one of the two rows and the other could not
// be reached by its name.
static_assert(names_unique());

// The rows of the Hebrew and Arabic blocks by code point, -1 without a name.
constexpr char32_t kFirstBlockCodePoint = 0x0590;
// Both ends are included, which makes 0x170 or 368 slots, more than the 309 rows that fill them.
// The remaining slots are code points without a name.
constexpr char32_t kLastBlockCodePoint = 0x06FF;
// Built by the compiler, so nothing has to be set up before the first lookup. The slot is the
// distance from U+0590: "Hebrew letter alef", U+05D0, is row 119 and is entered in slot 64.
constexpr auto kByBlockCodePoint = [] {
  std::array<std::int16_t, kLastBlockCodePoint - kFirstBlockCodePoint + 1> rows{};
  // Zero would not do for an empty slot, since 0 is a real row, "underscore (spacing)". The need
  // for -1 is also why the elements are signed; the highest row, 377, fits easily.
  rows.fill(-1);
  // The test of the kind keeps out the other groups, whose code points lie outside the block.
  // U+0301, for one, would wrap round in the unsigned subtraction to an index far beyond the
  // array. A code point row outside the block does just that, and the compiler then rejects the
  // table, as it does not accept such an access in a constant.
  for (std::size_t i = 0; i < std::size(kRows); ++i)
    if (kRows[i].kind == LabelKind::kCodePoint)
      rows[kRows[i].code_point - kFirstBlockCodePoint] = static_cast<std::int16_t>(i);
  return rows;
}();

// Counts the filled slots, not the rows. If two rows had the same code point, the later would
// overwrite the earlier and 308 slots would be filled instead of 309, although the total of rows
// was still right.
constexpr bool block_rows_complete() {
  std::size_t named = 0;
  for (std::int16_t row : kByBlockCodePoint) named += row >= 0 ? 1 : 0;
  // 82 Hebrew and 227 Arabic names. A row added to either block has to be counted here too.
  return named == 82 + 227;
}
static_assert(block_rows_complete());

}  // namespace

// The span looks straight at the constant table, so it stays valid for the whole run and nothing
// is copied. The rows come in the order of their groups, not of their names.
std::span<const LabelEntry> LabelTable() { return kRows; }

// Finds a row by its exact name with a binary search over kByName. Case, blanks and odd spellings
// all count: "Arabic  digit 8 extended" is found only with its two blanks. The pointer leads into
// the constant table, so the caller has nothing to free; null means that there is no such name.
const LabelEntry* FindLabelByName(std::string_view name) {
  const auto it = std::ranges::lower_bound(kByName, name, {}, [](std::uint16_t i) { return kRows[i].name; });
  // The search gives the first name not less than the one sought, which need not be equal to it:
  // "acut" arrives at "acute" and is refused by the comparison. The test for the end has to come
  // first, because a name sorting after all the others leaves no element to read.
  if (it == kByName.end() || kRows[*it].name != name) return nullptr;
  return &kRows[*it];
}

// Reads the row directly from kByBlockCodePoint, without a search. Code points outside the block,
// and those inside it without a name, such as U+05A2, both give null.
const LabelEntry* FindHebrewArabicLabel(char32_t code_point) {
  // This must stay ahead of the subtraction: char32_t is unsigned, so a code point below U+0590
  // would wrap round to a huge index.
  if (code_point < kFirstBlockCodePoint || code_point > kLastBlockCodePoint) return nullptr;
  const std::int16_t row = kByBlockCodePoint[code_point - kFirstBlockCodePoint];
  return row < 0 ? nullptr : &kRows[static_cast<std::size_t>(row)];
}

// Covers the named characters and the bidirectional controls: U+0301 gives the row "acute" and
// U+200F the row "RTL". The three spacing marks are passed over, so '_' gives null here although
// it has a row, and a Hebrew or Arabic code point gives null too and belongs to
// FindHebrewArabicLabel.
const LabelEntry* FindNamedLabel(char32_t code_point) {
  // These 66 rows are in the order of the notation, not of their code points, so they are looked
  // at one after another. Should two of them ever have the same code point, the earlier one would
  // be returned; no check above rules that out for this group.
  for (const LabelEntry& row : std::span(kRows).subspan(kFirstNamedRow, kNamedRows))
    if (row.code_point == code_point) return &row;
  return nullptr;
}

}  // namespace marc::labels

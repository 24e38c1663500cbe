/*
 * Holds the option table and the small setters its rows point to. A row says how an option is
 * spelt, what value it takes, which mode it selects and which setter records it, and carries its
 * help texts in both languages. The two lookups at the end turn a typed letter or word into its
 * row; the row's setter then writes into the Settings it is passed and answers whether it could
 * take the value. Setters only record what was typed: combining it with the environment, today's
 * date and the other options is left to settle_settings. Since they overwrite plain fields, a
 * later option replaces an earlier one that shares its field.
 */
#include "driver/options.h"

#include <cstring>
#include <initializer_list>

#include "text/bytes.h"

namespace {

// A setter's result means "value accepted". The assignment itself yields true, so these one-liners
// set the flag and report success in one expression.
bool set_plain(Settings& s, const char*) { return s.display.plain = true; }
bool set_no_list(Settings& s, const char*) { return s.display.no_list = true; }
bool set_izumo(Settings& s, const char*) { return s.display.izumo = true; }
bool set_one_month(Settings& s, const char*) { return s.one_month = true; }

bool set_three_months(Settings& s, const char*)
{
    // Kept apart from the return: returning this assignment would yield false, which reads as a
    // refused value.
    s.one_month = false;
    return true;
}

// Only a flag, because the year may still follow. settle_settings applies it once the whole line
// is known: it drops the month and takes today's year if none was given.
bool set_this_year(Settings& s, const char*) { return s.this_year = true; }

bool set_day_list(Settings& s, const char*)
{
    // The three listing setters share this one field, so with -k -j the result is json, and
    // nothing has to be undone.
    s.listing = Listing::text;
    return true;
}

bool set_json(Settings& s, const char*)
{
    s.listing = Listing::json;
    return true;
}

bool set_sky_list(Settings& s, const char*)
{
    s.listing = Listing::sky;
    return true;
}

bool set_help(Settings& s, const char*) { return s.help = true; }

// -p: the directory as it was typed.
bool set_table_dir(Settings& s, const char* dir)
{
    // settle_places looks at this length: after an empty directory, length 0, ROVI still supplies
    // the place when it is set.
    s.places.dir = TableDir{dir, std::strlen(dir)};
    s.places.dir_given = true;
    return true;
}

// -q and -b: the rest of the argument is what the mode reads its date from.
bool set_date_text(Settings& s, const char* text)
{
    s.date_text = text;
    // A count belongs to the date it was typed with, so a new -q or -b drops the one an earlier
    // option left behind.
    s.count_text = nullptr;
    return true;
}

// One accepted value of WHEN and the setting it stands for.
struct ColourWord {
    const char* word;
    ColourWhen when;
};

constexpr ColourWord colour_words[] = {
    {"auto", ColourWhen::on_terminal},
    {"always", ColourWhen::always},
    {"never", ColourWhen::never},
};

bool set_colour(Settings& s, const char* when)
{
    // On an unknown word the loop falls through to false and s.colour keeps its earlier value; the
    // row's `refused` text is there to introduce the word in the message.
    for (const ColourWord& w : colour_words) {
        if (equals_folded(when, w.word)) {
            s.colour = w.when;
            return true;
        }
    }
    return false;
}

}  // namespace

// Designated initializers must follow the order of Option's members, and what a row omits keeps
// its default. Texts are stored in fixed arrays with their terminator, so one that is too long
// does not compile: "-b[DATE][+N|-N]" has 15 characters and exactly fills `shown`. Japanese text
// takes several bytes a character, which counts against `ja`.
const Option options[] = {
    {.letter = '1',
     .set = set_one_month,
     .help = {{"-1", "one month at a time, for narrow terminals; with a year\nalone, the twelve months one under another",
               "一か月ずつ表示する（狭い端末向け）。年だけの指定では\n十二か月を縦に並べる"}}},
    {.letter = '3',
     .set = set_three_months,
     .help = {{"-3", "three months side by side, as without -1 (undoes a -1)",
               "-1 を付けないときと同じく三か月を並べる（-1 を取り消す）"}}},
    {.letter = 'y',
     .set = set_this_year,
     .help = {{"-y", "the whole of the YEAR given, or of this year; a MONTH is\nleft out",
               "YEAR の一年、YEAR がなければ今年一年。MONTH は使わない"}}},
    {.letter = 'd',
     .of_1989 = true,
     .set = set_plain,
     .help = {{"-d", "plain: no colours or escape sequences; holidays in ( ),\nmarked days in [ ]",
               "プレーン: 色もエスケープシーケンスも出さず、休日を ( )、\n@mark の日を [ ] で囲む"}}},
    {.word = "--color",
     .alias = "--colour",
     .takes = Takes::equals,
     .set = set_colour,
     .refused = "rovi: --color takes always, never or auto: ",
     .brief = "--color=WHEN",
     .help = {{"--color=WHEN",
               "WHEN is auto (the default: colours only when standard\noutput is a terminal), always, or never (plain, "
               "as -d);\nalso spelt --colour=WHEN",
               "WHEN は auto（既定: 標準出力が端末のときだけ色を付ける）、\nalways、never（-d と同じプレーン）。\n"
               "--colour=WHEN とも書ける"}}},
    {.letter = 's',
     .of_1989 = true,
     .set = set_no_list,
     .help = {{"-s", "no list of holidays under the months", "月の下に祝日の一覧を出さない"}}},
    {.letter = 'i',
     .of_1989 = true,
     .set = set_izumo,
     .help = {{"-i", "October as Izumo names it (kamiarizuki, not kannazuki)",
               "十月を出雲の呼び名で表示する（神無月ではなく神有月）"}}},
    {.letter = 'p',
     .takes = Takes::rest,
     .of_1989 = true,
     .set = set_table_dir,
     .help = {{"-pDIR", "read DIR/rovitab and no other table", "DIR/rovitab だけを読み、他の表は読まない"}}},
    {.letter = 'k',
     .set = set_day_list,
     .help = {{"-k",
               "instead of the months, one line a day: rokuyo, the old\ncalendar's date, the day's kanshi, sekki and "
               "zassetsu,\nand the day's holidays; with -q, the line of that day",
               "月の代わりに一日一行: 六曜、旧暦の日付、日の干支、\n二十四節気と雑節、その日の祝日。-q と共にはその日の行"}}},
    {.letter = 'j',
     .set = set_json,
     .help = {{"-j",
               "the same days as JSON Lines, an object a day, in UTF-8,\nwith the sky's fields of -m too; with -q, the object of\n"
               "that day; of -k, -j and -m the last given counts",
               "同じ日々を JSON Lines で、一日一オブジェクト、UTF-8 で\n出す（-m の空の項目も）。-q と共にはその日のオブジェクト。\n"
               "-k、-j、-m は最後に指定したものが有効"}}},
    {.letter = 'm',
     .set = set_sky_list,
     .help = {{"-m",
               "instead of the months, one line a day of the sky: sunrise\nand sunset (Tokyo, or the table's @place), the Moon's age\nat noon and the phase of the Moon that day, each to the\nminute; with -q, the line of that day",
               "月の代わりに一日一行の空: 日の出と日の入（東京、または表の\n@place）、正午の月齢、その日の月の相、どれも分まで。\n-q と共にはその日の行"}}},
    {.letter = 'q',
     .takes = Takes::rest_or_next,
     .script = true,
     .mode = Mode::query,
     .set = set_date_text,
     .brief = "-q[DATE]",
     .synopsis = {"[-k | -j | -m] [-pDIR] -q [YYYY-MM-DD]"},
     .help = {{"-q[DATE]",
               "the table's entries on DATE (YYYY-MM-DD, today if none);\nstatus 0 when it is a day off, 1 when not, 2 "
               "on an error",
               "DATE（YYYY-MM-DD、省略すると今日）の表の項目。休日なら\n終了ステータス 0、休日でなければ 1、エラーなら 2"}}},
    {.letter = 'b',
     .takes = Takes::rest_or_next,
     .script = true,
     .mode = Mode::business,
     .set = set_date_text,
     .brief = "-b[DATE][+N]",
     .synopsis = {"[-pDIR] -b [YYYY-MM-DD] [+N | -N]", "[-pDIR] -b FROM..TO"},
     .help = {{"-b[DATE][+N|-N]",
               "the Nth business day after DATE (-N: before it; today\nif no DATE); with no N or +0, DATE or the next "
               "business\nday, with -0 DATE or the one before; a DATE of YYYY-MM-end\nis the month's last day "
               "(-b2026-05-end-0)",
               "DATE から N 営業日後の日（-N なら前。DATE を省略すると\n今日から）。N がないか +0 なら DATE "
               "かその翌営業日、-0\nなら DATE かその前営業日。YYYY-MM-end の DATE はその月の\n末日（-b2026-05-end-0）"},
              {"-bFROM..TO", "how many business days from FROM to TO, both counted",
               "FROM から TO までの営業日の数（両端を含む）"}}},
    {.letter = 'e',
     .script = true,
     .mode = Mode::export_ics,
     .brief = "-e",
     .synopsis = {"[-1y] [-pDIR] -e [YEAR] [MONTH]"},
     .help = {{"-e", "the entries of the months shown as iCalendar, in UTF-8",
               "表示する月の項目を iCalendar で、UTF-8 で出す"}}},
    {.letter = 'h',
     .word = "--help",
     .alone = true,
     .set = set_help,
     .help = {{"-h, --help", "this text", "この説明"}}},
    {.word = "--version",
     .alone = true,
     .mode = Mode::version,
     .help = {{"--version", "the version, the place of sunrise and sunset, the tables a\nrun reads and the character set",
               "版、日の出入りの場所、読む表、出力の文字コード"}}},
};

// The array's size is known only here; the header declares it without a bound, so loops in other
// files need this count.
const int option_count = sizeof options / sizeof options[0];

const Option* option_of_letter(char letter)
{
    // Rows hold lower-case letters, so folding the typed one alone is enough: -D finds the row of
    // 'd'.
    const char folded = fold_byte(letter);
    for (const Option& o : options) {
        // Rows with only a word hold letter 0. Without the first test, a zero byte would find
        // --color.
        if (o.letter != 0 && o.letter == folded)
            return &o;
    }
    return nullptr;
}

const Option* option_of_word(const char* word, size_t length)
{
    for (const Option& o : options) {
        for (const char* spelling : {o.word, o.alias}) {
            // The lengths must agree, so "--col" finds nothing, and "--color=never" is looked up
            // with length 7, its value left out of the comparison. An empty spelling means the row
            // has none and is skipped, or a length of 0 could match it.
            if (spelling[0] != '\0' && std::strlen(spelling) == length && starts_folded(word, spelling, length))
                return &o;
        }
    }
    return nullptr;
}

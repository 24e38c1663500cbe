/*
 * Writes the short usage text that follows a refused command line and the long text of --help.
 * Both walk the option table, so a row added there appears in them without a change here; only the
 * words around the options are fixed in this code. The usage goes to the error stream in English,
 * while the help goes to the output buffer in English or Japanese, from a synopsis, one entry per
 * help text and the closing words. Both take their run of single letters from flag_letters, which
 * keeps them in step with the table.
 */
#include "driver/usage.h"

#include <cstring>

#include "driver/options.h"

#ifndef ROVI_VERSION
#error "ROVI_VERSION must name the version being built"
#endif

namespace {

void put_text(OutBuf& out, const char* text) { put(out, text, std::strlen(text)); }

// What each language says around the table's synopsis and options.
struct HelpWords {
    // Ends with a blank line of its own. The members bring their own line breaks, as put_help adds
    // none between them.
    const char* title;
    const char* usage;     // before the first line of the synopsis, "usage: "
    const char* indent;    // before each later line, as wide
    // Stands between the synopsis and the heading of the options.
    const char* intro;
    const char* options;   // the heading of the options
    const char* after;     // everything after the options
};

// ROVI_VERSION is joined to its neighbours as adjacent literals, so it must be defined as a quoted
// string. Lines are broken by hand, as nothing here wraps them. The members are filled by position
// and all have the same type, so two swapped texts would still compile.
constexpr HelpWords english{
    "rovi " ROVI_VERSION " - a calendar of Japan's holidays, eras and almanac\n\n",
    "usage: ",
    "       ",
    "Prints the month asked for with the months before and after it, the whole\n"
    "year when only a year is given, or the three months around today.\n"
    "\n",
    "Options:\n",
    "The date and the count may be arguments of their own: -q 2026-05-06,\n"
    "-b 2026-05-07 -1; beside -q and -b nothing else but options is taken.  A\n"
    "DATE may also be written 2026-5-6, 2026/5/6, 20260506, R8.5.6 or H31/4/30,\n"
    "and with its era's name, year and month in kanji and full-width digits.\n"
    "A count is +N or -N.  Of -q, -b and -e the last given decides what a run\n"
    "prints.  Option letters go together (-dy, -3d); --help and --version stand\n"
    "alone, or with --color.\n"
    "\n"
    "Arguments, in any order, a later one overriding an earlier one; option\n"
    "letters, month names and era letters in either case (JAN, -D, R8):\n"
    "  YEAR           1901 to 2099, or counted from 1900 (89 is 1989)\n"
    "  mNN tNN sNN hNN rNN\n"
    "                 a year of Meiji, Taisho, Showa, Heisei or Reiwa\n"
    "  MONTH          1 to 12, or its English name (jan, feb, ... dec)\n"
    "  YEAR-MONTH     a year and a month together: 2026-05, 2026/5, R8.5\n"
    "\n"
    "Environment:\n"
    "  ROVI           the table's directory when -p is not given\n"
    "  ROVI_CHARSET   sjis or utf-8: the output's character set, over the locale\n"
    "  LC_ALL, LC_CTYPE, LANG\n"
    "                 the first set and not empty is the locale: UTF-8 output\n"
    "                 when it names UTF-8, else Shift-JIS\n"
    "  LC_ALL, LC_MESSAGES, LANG\n"
    "                 the first set and not empty beginning with ja: this text\n"
    "                 in Japanese\n"
    "  NO_COLOR       set and not empty: plain, as with -d\n"
    "  TERM           dumb: plain, unless --color=always\n"
    "  XDG_CONFIG_HOME, HOME\n"
    "                 where your own table is\n"
    "  TZ             the time zone that gives today's date\n"
    "\n"
    "The table is DIR/rovitab when -p or ROVI names DIR, and nothing else;\n"
    "otherwise ./rovitab alone when there is one.  Else the system's table is\n"
    "read and then your own ($XDG_CONFIG_HOME/rovi/rovitab, or\n"
    "~/.config/rovi/rovitab), whichever are there; rovi --version names the\n"
    "tables a run reads.  man rovi tells more.\n",
};

// The same members in the same order as the English. The indent is 8 spaces, not 7: the three
// characters before the colon are two columns wide each, and the colon and space add two more.
constexpr HelpWords japanese{
    "rovi " ROVI_VERSION " - 日本の祝日・元号・暦注のカレンダー\n\n",
    "使い方: ",
    "        ",
    "指定した月をその前後の月と並べて表示します。年だけを指定するとその年の\n"
    "全体を、何も指定しないと今日を中心とする三か月を表示します。\n"
    "\n",
    "オプション:\n",
    "日付と数は別の引数にしてもよい: -q 2026-05-06、-b 2026-05-07 -1。-q と\n"
    "-b の横にはオプションのほかに何も置けない。日付は 2026/5/6、20260506、\n"
    "2026年5月6日、令和8年5月6日、令和元年5月1日、R8.5.6 とも書け、数字は\n"
    "全角でもよい。数は +N か -N。-q、-b、-e は最後に指定したものが出力を\n"
    "決める。オプション文字はまとめて書ける（-dy、-3d）。--help と --version\n"
    "は単独で（--color は共に可）。\n"
    "\n"
    "引数は順不同で、後のものが前のものに優先する。オプション文字、月の名前、\n"
    "元号の文字は大文字でも小文字でもよい（JAN、-D、R8）:\n"
    "  YEAR           1901 から 2099、または 1900 からの年数（89 は 1989）。\n"
    "                 2026年、令和8年、令和8 とも書ける\n"
    "  mNN tNN sNN hNN rNN\n"
    "                 明治、大正、昭和、平成、令和の年\n"
    "  MONTH          1 から 12、または英語の名前（jan、feb、... dec）\n"
    "  YEAR-MONTH     年と月を一つで: 2026-05、2026/5、2026年5月、令和8年5月\n"
    "\n"
    "環境変数:\n"
    "  ROVI           -p がないときの表のディレクトリ\n"
    "  ROVI_CHARSET   sjis か utf-8: ロケールに優先する出力の文字コード\n"
    "  LC_ALL, LC_CTYPE, LANG\n"
    "                 最初に設定され空でないものがロケール: UTF-8 を指すなら\n"
    "                 出力は UTF-8、ほかは Shift-JIS\n"
    "  LC_ALL, LC_MESSAGES, LANG\n"
    "                 最初に設定され空でないものが ja で始まると、この説明は\n"
    "                 日本語\n"
    "  NO_COLOR       設定され空でなければ -d と同じプレーン\n"
    "  TERM           dumb ならプレーン（--color=always を除く）\n"
    "  XDG_CONFIG_HOME, HOME\n"
    "                 自分の表のある場所\n"
    "  TZ             今日の日付を決めるタイムゾーン\n"
    "\n"
    "-p か ROVI が DIR を指すと表は DIR/rovitab だけ。そうでなければ\n"
    "./rovitab があればそれだけ。ないときはシステムの表を読み、続けて自分の\n"
    "表（$XDG_CONFIG_HOME/rovi/rovitab か ~/.config/rovi/rovitab）を、ある\n"
    "ものだけ読む。rovi --version は読む表を示す。詳しくは man rovi。\n",
};

// The letters of the options that take nothing and select nothing, in
// the order of their bytes: "13dijksy".
struct Letters {
    // Left uninitialised; flag_letters writes the terminator. There is room for 31 letters, and
    // nothing checks the bound while they are added.
    char text[32];
    size_t length = 0;
};

// The synopsis asks for all such letters. The usage passes new_only, since its fixed first lines
// already name those of 1989, and gets "13jkmy".
Letters flag_letters(bool new_only)
{
    Letters l;
    for (int i = 0; i < option_count; ++i) {
        const Option& o = options[i];
        // `o.mode` asks whether a mode is present, not which one. The test on `alone` is what
        // keeps out -h, which takes nothing and has no mode in its row.
        if (o.letter == 0 || o.takes != Takes::nothing || o.mode || o.alone || (new_only && o.of_1989))
            continue;
        // Insertion into the sorted run: larger letters move up one place until the new one fits.
        // With "13y" in place and 'd' arriving, 'y' moves from index 2 to 3 and 'd' goes in at 2,
        // giving "13dy".
        size_t at = l.length++;
        for (; at > 0 && l.text[at - 1] > o.letter; --at)
            l.text[at] = l.text[at - 1];
        l.text[at] = o.letter;
    }
    l.text[l.length] = '\0';
    return l;
}

// usage: rovi [-13dijksy] [--color=WHEN] [-pDIR] [YEAR] [MONTH]
//        rovi [-k | -j] [-pDIR] -q [YYYY-MM-DD]
//        ...
//        rovi -h | --help | --version
void put_synopsis(OutBuf& out, const HelpWords& w)
{
    put_text(out, w.usage);
    put_text(out, "rovi [-");
    // The returned Letters lives to the end of this statement, so its text may be passed straight
    // on but not kept.
    put_text(out, flag_letters(false).text);
    put_text(out, "]");
    for (int i = 0; i < option_count; ++i) {
        const Option& o = options[i];
        // Options with a value but no mode belong on the first line, in table order: "
        // [--color=WHEN] [-pDIR]". Those that select a mode, such as -q, bring synopsis lines of
        // their own.
        if (!o.mode && (o.takes == Takes::equals || o.takes == Takes::rest)) {
            put_text(out, " [");
            put_text(out, o.help[0].shown);
            put_text(out, "]");
        }
    }
    put_text(out, " [YEAR] [MONTH]\n");
    for (int i = 0; i < option_count; ++i) {
        for (const char* line : options[i].synopsis) {
            // A row has room for two lines, and unused ones are empty. Only -b fills both.
            if (line[0] == '\0')
                continue;
            put_text(out, w.indent);
            put_text(out, "rovi ");
            put_text(out, line);
            put_text(out, "\n");
        }
    }
    put_text(out, w.indent);
    put_text(out, "rovi");
    // The first spelling follows "rovi" after a space, the later ones after a bar: "rovi -h |
    // --help | --version".
    const char* between = " ";
    for (int i = 0; i < option_count; ++i) {
        const Option& o = options[i];
        if (!o.alone)
            continue;
        const char letter[] = {'-', o.letter, '\0'};
        // A row without a letter gives an empty spelling, which is skipped; its `letter` array
        // would otherwise print as a lone "-".
        for (const char* spelling : {o.letter != 0 ? letter : "", o.word}) {
            if (spelling[0] == '\0')
                continue;
            put_text(out, between);
            put_text(out, spelling);
            between = " | ";
        }
    }
    put_text(out, "\n\n");
}

// "  -1             one month at a time...", each later line of it under
// the first: an option too wide for its column stands on a line of its own.
void put_entry(OutBuf& out, const char* shown, const char* text)
{
    constexpr size_t column = 15;
    static constexpr char indent[] = "                 ";  // 2 + column
    put_text(out, "  ");
    put_text(out, shown);
    // Counted in bytes, which equals columns only while `shown` is ASCII, as it is in every row.
    const size_t width = std::strlen(shown);
    // "-1" is 2 wide and gets 13 spaces. "-b[DATE][+N|-N]" is 15 wide and would touch its text, so
    // it takes the other branch, where the text starts on the next line behind the full indent.
    if (width < column) {
        put(out, indent, column - width);
    } else {
        put_text(out, "\n");
        put_text(out, indent);
    }
    // Each pass writes one line and its newline; the last line is the one with no "\n" after it. A
    // text must therefore not end in "\n", or an extra line holding only the indent would follow.
    for (const char* line = text;;) {
        const char* end = std::strchr(line, '\n');
        put(out, line, end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line));
        put_text(out, "\n");
        if (end == nullptr)
            break;
        put_text(out, indent);
        line = end + 1;
    }
}

}  // namespace

// Does not flush: print_usage puts the refusal before this text and flushes once after both.
void put_usage(ErrorStream& err)
{
    // Byte for byte the usage of every version, then what came later.
    err_put(err,
            "usage : rovi [ -dis ] [ -pPATHNAME ] YEAR MONTH\n"
            "        YEAR  = NN | 19NN | hNN | sNN | tNN | mNN\n"
            "        MONTH = [ 1..12 | jan, feb, ..dec ].\n"
            "rovi $Revision: 2.7 $ $Date: 89/12/30 20:34:26 $\n"
            "also rNN -");
    // The fixed text above ends in "-", so the letters complete it: "also rNN -13jkmy".
    err_put(err, flag_letters(true).text);
    for (int i = 0; i < option_count; ++i) {
        // Only options that have a `brief` are named here, each after its own space: "
        // --color=WHEN -q[DATE] -b[DATE][+N] -e". The flags are already in the run of letters.
        if (options[i].brief[0] != '\0') {
            err_put(err, " ");
            err_put(err, options[i].brief);
        }
    }
    err_put(err, "; rovi --help, man rovi\n");
}

// The whole text has to fit the output buffer: write_output prints an error instead of the text
// once the buffer is marked as overflowed.
void put_help(OutBuf& out, bool in_japanese)
{
    const HelpWords& w = in_japanese ? japanese : english;
    put_text(out, w.title);
    put_synopsis(out, w);
    put_text(out, w.intro);
    put_text(out, w.options);
    for (int i = 0; i < option_count; ++i) {
        for (const HelpEntry& e : options[i].help) {
            // Empty entries are unused slots. -b fills both of its own, one for the date with a
            // count and one for FROM..TO.
            if (e.shown[0] != '\0')
                put_entry(out, e.shown, in_japanese ? e.ja : e.en);
        }
    }
    // Follows the last entry directly, since put_entry has already ended that line.
    put_text(out, w.after);
}

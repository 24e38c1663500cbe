#include "driver/run.h"

#include <cstring>

#include "driver/args.h"
#include "driver/modes.h"
#include "driver/settle.h"
#include "driver/usage.h"
#include "text/bytes.h"

namespace {

// Every part of the buffers a run uses starts afresh, so that one storage
// serves run after run.
void begin_run(RunBuffers& b, Writer err)
{
    b.out.length = 0;
    b.out.overflow = false;
    b.err.writer = err;
    b.err.length = 0;
    b.tables.lookup.count = 0;
    b.tables.status = TableStatus::ok;
}

int fail(ErrorStream& err, const char* reason)
{
    err_put(err, "rovi: ");
    err_put(err, reason);
    err_put(err, "\n");
    err_flush(err);
    return 2;
}

// "rovi: REFUSED: VALUE", the value as it was typed when it is printable
// text of the output's character set (a date in kanji), cut to fit the line.
void put_refusal(ErrorStream& err, const Refusal& why, const Environment& env)
{
    ErrorStream unsaid;  // the character set's own warning is said elsewhere
    const Charset& charset = output_charset(env.rovi_charset, locale_of(env), unsaid);
    char value[4 * line_width + 1];
    size_t length = why.length < sizeof value - 1 ? why.length : sizeof value - 1;
    // Cut to the buffer, a value keeps whole characters, so that it still
    // shows as the text it is.
    for (size_t back = 0; length < why.length && back < 4 && back < length; ++back) {
        if (charset.is_printable(why.value, length - back)) {
            length -= back;
            break;
        }
    }
    std::memcpy(value, why.value, length);
    value[length] = '\0';
    const size_t before = std::strlen(why.before), after = std::strlen(why.after);
    char line[4 * line_width + 8];
    std::memcpy(line, why.before, before);
    size_t n = before + copy_fitted_in(line + before, value, room_between(why.before, why.after), charset);
    std::memcpy(line + n, why.after, after);
    err_put(err, line, n + after);
}

// What was refused, then the usage text, with status 1, or 2 on a command
// line a script wrote to ask about a day, to which 1 means "no".
int print_usage(ErrorStream& err, const Refusal& why, const Environment& env, int argc, const char* const* argv)
{
    put_refusal(err, why, env);
    put_usage(err);
    err_flush(err);
    return asks_about_days(argc, argv) ? 2 : 1;
}

// What a run that settling refused prints: the usage, or what an option's
// value must be, or the date that names no day.  Its status.
int refuse(Settled settled, const ModeRow& row, ErrorStream& err, const Refusal& why, const Environment& env,
           int argc, const char* const* argv)
{
    switch (settled) {
    case Settled::bad_date:
        return fail(err, row.bad_date);
    case Settled::no_such_date:
        put_refusal(err, why, env);
        err_flush(err);
        return 2;
    case Settled::ok:
    case Settled::usage:
        break;
    }
    return print_usage(err, why, env, argc, argv);
}

// The tables a mode reads, found and read once for the whole run.
void find_tables_for(const ModeRow& row, const Settings& s, RunBuffers& b, TableDiagnostics& d)
{
    if (row.table == TableUse::holidays)
        read_run_tables(s.places, d, b.tables);
}

// Where -p or ROVI named a place that holds no table, what is there
// instead, in every mode that reads the table: a view is shown without
// one, but the user asked for that table.  False when there is none.
bool has_table(const RunTables& tables, TableDiagnostics& d)
{
    const TableLookup& lookup = tables.lookup;
    if (lookup.count > 0 || lookup.unreadable)
        return true;
    if (lookup.named)
        report_absent_table(d, lookup.found[0].path, lookup.named_place);
    return false;
}

// Writes what was formatted, converted when the mode writes text that
// leaves converted in the output character set: the status, or 2 when it
// could not be written.
int write_output(const ModeRow& row, const Settings& s, RunBuffers& b, Writer out, int status)
{
    err_flush(b.err);
    if (b.out.overflow)
        return fail(b.err, "calendar too long for its buffer");
    const Charset& charset = *s.charset;
    if (row.output == Output::sjis_text && charset.from_sjis != nullptr) {
        b.converting.to = out;
        b.converting.convert = charset.from_sjis;
        out = converting_writer(b.converting);
    }
    if (row.output == Output::utf8_text && charset.from_utf8 != nullptr)
        b.out.length = charset.from_utf8(b.out.data, b.out.length, b.out.data);
    if (const int error = out.write(out.context, b.out.data, b.out.length))
        return fail(b.err, std::strerror(error));
    return status;
}

// The mode, once its tables are read.  A mode that answers from the table
// gives no answer without one, nor from a table that could not be read
// whole, which might be the one that holds the answer.
int run_mode(const ModeRow& row, const Settings& s, RunBuffers& b, TableDiagnostics& d, Writer out)
{
    if (b.tables.status == TableStatus::no_memory)
        return fail(b.err, "out of memory");
    if (row.table == TableUse::holidays) {
        const bool found = has_table(b.tables, d);
        if (row.needs_table && (!found || b.tables.status == TableStatus::unreadable)) {
            if (!found && !b.tables.lookup.named)
                err_put(b.err, "rovi: no holiday table found\n");
            err_flush(b.err);
            return 2;
        }
    }
    return write_output(row, s, b, out, row.run(s, b, d));
}

}  // namespace

int run(int argc, const char* const* argv, const Environment& env, const Date& today, Writer out, Writer err,
        RunBuffers& b)
{
    begin_run(b, err);
    Settings s;
    Refusal why;
    if (!parse_arguments(argc, argv, s, why))
        return print_usage(b.err, why, env, argc, argv);
    if (const Settled settled = settle_settings(s, env, today, b.err, why); settled != Settled::ok)
        return refuse(settled, mode_row(s.mode), b.err, why, env, argc, argv);
    const ModeRow& row = mode_row(s.mode);
    TableDiagnostics diagnostics{b.err};
    find_tables_for(row, s, b, diagnostics);
    const int status = run_mode(row, s, b, diagnostics, out);
    release_run_tables(b.tables);
    return status;
}

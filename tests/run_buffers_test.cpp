// A run's buffers: every default is zero, so buffers constructed and zero
// bytes never constructed give every mode the same
// bytes, and a storage that served another run first does too.
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver/run.h"
#include "string_writer.h"
#include "support.h"

namespace {

RunResult run_with(RunBuffers& buffers, const World& world, const std::vector<std::string>& args)
{
    std::vector<const char*> argv{"rovi"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    RunResult r;
    const Environment env = world.environment();
    r.status = run(static_cast<int>(argv.size()), argv.data(), env, on(2026, 5, 6), string_writer(r.out),
                   string_writer(r.err), buffers);
    return r;
}

struct Freed {
    void operator()(void* p) const { std::free(p); }
};

}  // namespace

TEST(RunBuffers, ConstructedAndZeroBytesGiveTheSameBytes)
{
    const std::vector<std::vector<std::string>> modes = {
        {},
        {"2026"},
        {"-1", "5", "2026"},
        {"-dk", "5", "2026"},
        {"-j", "5", "2026"},
        {"-q2026-05-06"},
        {"-kq2026-05-06"},
        {"-jq2026-05-06"},
        {"-m", "5", "2026"},
        {"-mq2026-05-31"},
        {"-b2026-05-01+3"},
        {"-b2026-05-01..2026-05-31"},
        {"-e", "2026"},
        {"--help"},
        {"--version"},
        {"-x"},
    };
    World world;
    world.on(2026, 5, 6).system_table();
    const auto constructed = std::make_unique<RunBuffers>();
    // Zero bytes, as the loader maps them, never constructed.
    const std::unique_ptr<void, Freed> bytes(std::calloc(1, sizeof(RunBuffers)));
    ASSERT_NE(bytes, nullptr);
    auto* zero = std::launder(static_cast<RunBuffers*>(bytes.get()));
    for (const std::vector<std::string>& args : modes) {
        SCOPED_TRACE(args.empty() ? std::string("(no arguments)") : args[0]);
        const RunResult a = run_with(*constructed, world, args);
        const RunResult b = run_with(*zero, world, args);
        EXPECT_EQ(a.status, b.status);
        EXPECT_TRUE(same_bytes(a.out, b.out));
        EXPECT_EQ(a.err, b.err);
        EXPECT_FALSE(a.out.empty() && a.err.empty());
    }
}

// NO_COLOR: set and not empty, it means plain mode, as -d does.
#include <string>

#include <gtest/gtest.h>

#include "support.h"

TEST(NoColor, NonEmptyValueMeansPlainMode)
{
    World table;
    table.on(2019, 5, 1).fixture("japanese");
    World set = table;
    set.no_color("1");
    World empty = table;
    empty.no_color("");
    EXPECT_TRUE(same_bytes(table.run({"-d", "2019"}).out, set.run({"2019"}).out));
    EXPECT_TRUE(same_bytes(table.run({"2019"}).out, empty.run({"2019"}).out));
    EXPECT_NE(empty.run({"2019"}).out.find('\x1b'), std::string::npos);
}

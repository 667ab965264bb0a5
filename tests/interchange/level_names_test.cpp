#include "interchange/level_names.h"

#include <gtest/gtest.h>

namespace {

using interchange::PlainName;
using interchange::UniqueNames;

TEST(PlainNameTest, KeepsOnlyPlainCharacters) {
    struct Case {
        const char* text;
        size_t maxLength;
        const char* expected;
    };
    const Case cases[] = {
        {"wood_floor-2", 40, "wood_floor-2"},
        {"../../etc/passwd", 40, "etcpasswd"},
        {"C:\\textures\\brick.png", 40, "Ctexturesbrickpng"},
        {"name with spaces", 40, "namewithspaces"},
        {"", 40, "fallback"},
        {"/../", 40, "fallback"},
        {"\xc3\xa9t\xc3\xa9", 40, "t"},
        {"abcdefgh", 5, "abcde"},
        {"", 3, "fal"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlainName(c.text, c.maxLength, "fallback"), c.expected) << c.text;
    }
}

TEST(UniqueNamesTest, NamesStayUniqueShortAndNeverLookLikeAnAlphaCompanion) {
    UniqueNames names;
    EXPECT_EQ(names.Take("wood", ".bmp"), "wood.bmp");
    EXPECT_EQ(names.Take("wood", ".bmp"), "wood_2.bmp");
    EXPECT_EQ(names.Take("WOOD", ".bmp"), "WOOD_3.bmp") << "case-insensitive file systems";
    EXPECT_EQ(names.Take("wood_a", ".bmp"), "wood_a0.bmp") << "would be wood.bmp's alpha";
    const std::string longStem(100, 'x');
    for (int i = 0; i < 12; ++i) {
        const std::string name = names.Take(longStem, ".bmp");
        EXPECT_LE(name.size(), 49u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".bmp");
    }
    EXPECT_EQ(names.Take(longStem, ".bmp"), std::string(40, 'x') + "_13.bmp");
}

}  // namespace

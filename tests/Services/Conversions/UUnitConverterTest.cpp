// Points to and from the four-character unit codes.
#include <gtest/gtest.h>

#include "Libraries/Corvale/Utilities/LengthUnits.h"

namespace {

TEST(UUnitConverterTest, ConvertsEachUnitBothWays)
{
    using U = UUnitConverter;
    EXPECT_EQ(U::kInch, 0x696E6368u); // 'inch'
    EXPECT_EQ(U::kPoint, 0x706F696Eu); // 'poin'
    struct Case {
        U::EUnitType unit;
        double value;
        double points;
    } cases[] = {
        {U::kInch, 1.0, 72.0}, {U::kCentimetre, 2.54, 72.0}, {U::kMillimetre, 25.4, 72.0}, {U::kPoint, 13.5, 13.5},
    };
    // Each case converts to points and back within 1e-12. For example, 2.54 cm and 25.4 mm both
    // give the 72 points of one inch.
    for (const auto& c : cases) {
        EXPECT_NEAR(U::ConvertToPoints(c.unit, c.value), c.points, 1e-12) << c.unit;
        EXPECT_NEAR(U::ConvertFromPoints(c.unit, c.points), c.value, 1e-12) << c.unit;
    }
    // Points pass through exactly, so these checks use EXPECT_EQ with no tolerance. A code outside
    // the known units, built from "pica", also returns its value unchanged.
    EXPECT_EQ(U::ConvertToPoints(U::kPoint, 0.1), 0.1);
    EXPECT_EQ(U::ConvertFromPoints(U::kPoint, 0.1), 0.1);
    EXPECT_EQ(U::ConvertToPoints(static_cast<U::EUnitType>(FourCharCode("pica")), 3.0), 3.0);
}

} // namespace

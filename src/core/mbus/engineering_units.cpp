/*
 * Holds the unit picker's BACnet engineering-unit list as constant arrays, one per group, and
 * looks up unit names by number. eng_unit_groups returns the groups in list order. Both name
 * lookups use a table indexed by number, built from the same arrays on first use. eng_unit_name
 * checks a few fixed overrides before that table and gives "unknown" outside 0..highest_listed.
 * eng_unit_list_name gives the listed name, or an empty view.
 */
#include "core/mbus/engineering_units.hpp"

#include <array>

namespace gw {

namespace {

// Each group array keeps the picker's display order, not numeric order (group_1 runs 0, 116, 1,
// 115), so finding a number's name means using the lookup table, not a position in an array. All
// names are string literals, so the views handed out never dangle.
constexpr EngUnit group_0[] = {
    {166, "meters-per-second-per-second"},
};
constexpr EngUnit group_1[] = {
    {0, "square-meters"},
    {116, "square-centimeters"},
    {1, "square-feet"},
    {115, "square-inches"},
};
constexpr EngUnit group_2[] = {
    {105, "currency1"}, {106, "currency2"}, {107, "currency3"}, {108, "currency4"}, {109, "currency5"},
    {110, "currency6"}, {111, "currency7"}, {112, "currency8"}, {113, "currency9"}, {114, "currency10"},
};
constexpr EngUnit group_3[] = {
    {2, "milliamperes"},
    {3, "amperes"},
    {167, "amperes-per-meter"},
    {168, "amperes-per-square-meter"},
    {169, "ampere-square-meters"},
    {199, "decibels"},
    {200, "decibels-millivolt"},
    {201, "decibels-volt"},
    {170, "farads"},
    {171, "henrys"},
    {4, "ohms"},
    {172, "ohms-meters"},
    {145, "milliohms"},
    {122, "kilohms"},
    {123, "megohms"},
    {190, "microsiemens"},
    {202, "millisiemens"},
    {173, "siemens"},
    {174, "siemens-per-meter"},
    {175, "teslas"},
    {5, "volts"},
    {124, "millivolts"},
    {6, "kilovolts"},
    {7, "megavolts"},
    {8, "volt-amperes"},
    {9, "kilovolt-amperes"},
    {10, "megavolt-amperes"},
    {11, "volt-amperes-reactive"},
    {12, "kilovolt-amperes-reactive"},
    {13, "megavolt-amperes-reactive"},
    {176, "volts-per-degree-Kelvin"},
    {177, "volts-per-meter"},
    {14, "degrees-phase"},
    {15, "power-factor"},
    {178, "webers"},
};
constexpr EngUnit group_4[] = {
    {16, "joules"},
    {17, "kilojoules"},
    {125, "kilojoules-per-kilogram"},
    {126, "megajoules"},
    {18, "watt-hours"},
    {19, "kilowatt-hours"},
    {146, "megawatt-hours"},
    {203, "watt-hours-reactive"},
    {204, "kilowatt-hours-reactive"},
    {205, "megawatt-hours-reactive"},
    {20, "btus"},
    {147, "kilo-btus"},
    {148, "mega-btus"},
    {21, "therms"},
    {22, "ton-hours"},
};
constexpr EngUnit group_5[] = {
    {23, "joules-per-kilogram-dry-air"},
    {149, "kilojoules-per-kilogram-dry-air"},
    {150, "megajoules-per-kilogram-dry-air"},
    {24, "btus-per-pound-dry-air"},
    {117, "btus-per-pound"},
};
constexpr EngUnit group_6[] = {
    {127, "joules-per-degree-Kelvin"},
    {151, "kilojoules-per-degree-Kelvin"},
    {152, "megajoules-per-degree-Kelvin"},
    {128, "btus-per-kilogram-degree-Kelvin"},
};
constexpr EngUnit group_7[] = {
    {153, "newton"},
};
constexpr EngUnit group_8[] = {
    {25, "cycles-per-hour"}, {26, "cycles-per-minute"}, {27, "hertz"},
    {129, "kilohertz"},      {130, "megahertz"},        {131, "per-hour"},
};
constexpr EngUnit group_9[] = {
    {28, "grams-of-water-per-kilogram-dry-air"},
    {29, "percent-relative-humidity"},
};
constexpr EngUnit group_10[] = {
    {194, "micrometers"}, {30, "millimeters"}, {118, "centimeters"}, {193, "kilometers"},
    {31, "meters"},       {32, "inches"},      {33, "feet"},
};
constexpr EngUnit group_11[] = {
    {179, "candelas"},
    {180, "candelas-per-square-meter"},
    {34, "watts-per-square-foot"},
    {35, "watts-per-square-meter"},
    {36, "lumens"},
    {37, "luxes"},
    {38, "foot-candles"},
};
constexpr EngUnit group_12[] = {
    {196, "milligrams"}, {195, "grams"}, {39, "kilograms"}, {40, "pounds-mass"}, {41, "tons"},
};
constexpr EngUnit group_13[] = {
    {154, "grams-per-second"},      {155, "grams-per-minute"},    {42, "kilograms-per-second"},
    {43, "kilograms-per-minute"},   {44, "kilograms-per-hour"},   {119, "pounds-mass-per-second"},
    {45, "pounds-mass-per-minute"}, {46, "pounds-mass-per-hour"}, {156, "tons-per-hour"},
};
constexpr EngUnit group_14[] = {
    {132, "milliwatts"},   {47, "watts"},
    {48, "kilowatts"},     {49, "megawatts"},
    {50, "btus-per-hour"}, {157, "kilo-btus-per-hour"},
    {51, "housepower"},    {52, "tons-refrigeration"},
};
constexpr EngUnit group_15[] = {
    {53, "pascals"},
    {133, "hectopascals"},
    {54, "kilopascals"},
    {134, "millibars"},
    {55, "bars"},
    {56, "pounds-force-per-square-inch"},
    {206, "millimeters-of-water"},
    {57, "centimeters-of-water"},
    {58, "inches-of-water"},
    {59, "millimeters-of-mercury"},
    {60, "centimeters-of-mercury"},
    {61, "inches-of-mercury"},
};
constexpr EngUnit group_16[] = {
    {62, "degrees-Celsius"},          {63, "degrees-Kelvin"},
    {181, "degrees-Kelvin-per-hour"}, {182, "degrees-Kelvin-per-minute"},
    {64, "degrees-Fahrenheit"},       {65, "degree-days-Celsius"},
    {66, "degree-days-Fahrenheit"},   {120, "delta-degrees-Fahrenheit"},
    {121, "delta-degrees-Kelvin"},
};
constexpr EngUnit group_17[] = {
    {67, "years"},         {68, "months"},  {69, "weeks"},   {70, "days"},
    {71, "hours"},         {72, "minutes"}, {73, "seconds"}, {158, "hundredths-seconds"},
    {159, "milliseconds"},
};
constexpr EngUnit group_18[] = {
    {160, "newton-meters"},
};
constexpr EngUnit group_19[] = {
    {161, "millimeters-per-second"}, {162, "millimeters-per-minute"}, {74, "meters-per-second"},
    {163, "meters-per-minute"},      {164, "meters-per-hour"},        {75, "kilometers-per-hour"},
    {76, "feet-per-second"},         {77, "feet-per-meters"},         {78, "miles-per-hour"},
};
constexpr EngUnit group_20[] = {
    {79, "cubic-feet"},   {80, "cubic-meters"}, {81, "imperial-gallons"},
    {197, "milliliters"}, {82, "liters"},       {83, "us-gallons"},
};
constexpr EngUnit group_21[] = {
    {142, "cubic-feet-per-second"},      {84, "cubic-feet-per-minute"},    {191, "cubic-feet-per-hour"},
    {85, "cubic-meters-per-second"},     {165, "cubic-meters-per-minute"}, {135, "cubic-meters-per-hour"},
    {86, "imperial-gallons-per-minute"}, {198, "milliliters-per-second"},  {87, "liters-per-second"},
    {88, "liters-per-minute"},           {136, "liters-per-hour"},         {89, "us-gallons-per-minute"},
    {192, "us-gallons-per-hour"},
};
constexpr EngUnit group_22[] = {
    {90, "degrees-angular"},
    {91, "degrees-Celsius-per-hour"},
    {92, "degrees-Celsius-per-minute"},
    {93, "degrees-Fahrenheit-per-hour"},
    {94, "degrees-Fahrenheit-per-minute"},
    {183, "joule-seconds"},
    {186, "kilograms-per-cubic-meter"},
    {137, "kilowatt-hours-per-square-meter"},
    {138, "kilowatt-hours-per-square-foot"},
    {139, "megajoules-per-square-meter"},
    {140, "megajoules-per-square-foot"},
    {95, "no-units"},
    {187, "newton-seconds"},
    {188, "newtons-per-meter"},
    {96, "parts-per-million"},
    {97, "parts-per-billion"},
    {98, "percent"},
    {143, "percent-obscuration-per-foot"},
    {144, "percent-obscuration-per-meter"},
    {99, "percent-per-second"},
    {100, "per-minute"},
    {101, "per-second"},
    {102, "psi-per-degree-Fahrenheit"},
    {103, "radiants"},
    {184, "radians-per-second"},
    {104, "revolutions-per-minute"},
    {185, "square-meters-per-Newton"},
    {189, "watts-per-meter-per-degree-Kelvin"},
    {141, "watts-per-square-meter-degree-kelvin"},
    {207, "per-mille"},
    {208, "grams-per-gram"},
    {209, "kilograms-per-kilogram"},
    {210, "grams-per-kilogram"},
    {211, "milligrams-per-gram"},
    {212, "milligrams-per-kilogram"},
    {213, "grams-per-milliliter"},
    {214, "grams-per-liter"},
    {215, "milligrams-per-liter"},
    {216, "micrograms-per-liter"},
    {217, "grams-per-cubic-meter"},
    {218, "milligrams-per-cubic-meter"},
    {219, "micrograms-per-cubic-meter"},
    {220, "nanograms-per-cubic-meter"},
    {221, "grams-per-cubic-centimeter"},
    {222, "becquerels"},
    {223, "kilobecquerels"},
    {224, "megabecquerels"},
    {225, "gray"},
    {226, "milligray"},
    {227, "microgray"},
    {228, "sieverts"},
    {229, "millisieverts"},
    {230, "microsieverts"},
    {231, "microsieverts-per-hour"},
    {232, "decibels-a"},
    {233, "nephelometric-turbidity-unit"},
    {234, "pH"},
    {235, "grams-per-square-meter"},
    {236, "minutes-per-degree-kelvin"},
};

// Pairs each group's caption with its array; eng_unit_groups returns the groups in this order, and
// listed_names scans them in this order. Each array converts to a span in place, so adding a unit
// to a group array needs no change here.
constexpr EngUnitGroup groups[] = {
    {"Acceleration", group_0}, {"Area", group_1},
    {"Currency", group_2},     {"Electrical", group_3},
    {"Energy", group_4},       {"Enthalpy", group_5},
    {"Entropy", group_6},      {"Force", group_7},
    {"Frequency", group_8},    {"Humidity", group_9},
    {"Length", group_10},      {"Light", group_11},
    {"Mass", group_12},        {"Mass Flow", group_13},
    {"Power", group_14},       {"Pressure", group_15},
    {"Temperature", group_16}, {"Time", group_17},
    {"Torque", group_18},      {"Velocity", group_19},
    {"Volume", group_20},      {"Volumetric Flow", group_21},
    {"Other", group_22},
};

// Sizes the lookup table at 237 slots (0..236) and sets the range both name lookups accept. Every
// number placed in a group must stay at or below it, because listed_names indexes the table with
// that number unchecked.
constexpr int highest_listed = 236;

// Name of each number as listed, indexed by number.
const std::array<std::string_view, highest_listed + 1>& listed_names() {
    // Built once, by the lambda, on the first call; a function-local static is initialised exactly
    // once even when threads reach it together, and every later call returns the same table.
    static const auto table = [] {
        // Value-initialised, so a slot that no group fills stays an empty view.
        std::array<std::string_view, highest_listed + 1> t{};
        // Scans groups and units in list order; if a number appeared twice, the later entry would
        // overwrite the earlier one.
        for (const EngUnitGroup& g : groups)
            for (const EngUnit& u : g.units)
                t[u.number] = u.name;
        return t;
    }();
    return table;
}

} // namespace

// The span views the static groups array, so it stays valid for the whole run of the program.
std::span<const EngUnitGroup> eng_unit_groups() {
    return groups;
}

std::string_view eng_unit_name(std::int64_t number) {
    // These cases are checked before the range test and the table, so they take the place of the
    // listed name. 139 gives "megajoules-hours-per-square-meter" here, while
    // eng_unit_list_name(139) gives "megajoules-per-square-meter". 207 gives "unknown" though it
    // is listed as "per-mille".
    switch (number) {
    case 139:
        return "megajoules-hours-per-square-meter";
    case 140:
        return "megajoules-hours-per-square-foot";
    case 172:
        return "ohm-meters";
    case 207:
        return "unknown";
    default:
        break;
    }
    // The range test comes before the cast, so a negative or too large number never indexes the
    // table. eng_unit_name(-5) and eng_unit_name(300) give "unknown"; eng_unit_name(62) gives
    // "degrees-Celsius". A number inside the range that no group lists gives an empty view here,
    // not "unknown".
    if (number < 0 || number > highest_listed) return "unknown";
    return listed_names()[static_cast<std::size_t>(number)];
}

// Uses the same table without the overrides, so every listed number gets its name as spelled in
// the groups, 207 included. Outside 0..236 it gives an empty view rather than "unknown".
std::string_view eng_unit_list_name(std::int64_t number) {
    if (number < 0 || number > highest_listed) return {};
    return listed_names()[static_cast<std::size_t>(number)];
}

} // namespace gw

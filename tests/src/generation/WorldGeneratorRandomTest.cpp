/*
 * Checks the generator's seeded roll and the tables built on it: worked values for region 0,
 * reversed and extreme ranges, the biome table's edges, the salt counter of a stage and a
 * remainder that must match the library bit for bit. One test runs a Python reference script and
 * checks each printed line against the generator, branching on the line's first word. The script's
 * output is held in a function-local static, so it runs at most once per test process, however
 * many tests ask for it. `fusedRoll` rebuilds the roll with fused multiply-adds, so the
 * reference's "fused" lines can show cases where contraction changes the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "generation/WorldGenerator.h"
#include "generation/WrapInt.h"
#include "orvane/Log.h"
#include "orvane/Mathz.h"

namespace {

// The two 32-bit extremes serve as seeds, where 7·seed wraps, and as ranges, where the width max −
// min + 1 wraps.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Returns the script's stdout split into lines without their newlines; an empty vector means popen
// failed or the script exited nonzero.
std::vector<std::string> runReference() {
  std::string command = "/usr/bin/python3 \"" STONEWICK_SOURCE_DIR "/tests/src/generation/generation_reference.py\"";
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  std::string line;
  char buffer[512];
  // fgets hands back at most 511 characters at a time, so pieces are joined until one ends in a
  // newline; a last line with no newline is never pushed.
  while (fgets(buffer, sizeof buffer, pipe)) {
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      lines.push_back(line);
      line.clear();
    }
  }
  // A nonzero exit status throws away every line read, so a script that fails halfway looks the
  // same as one that never ran.
  int status = pclose(pipe);
  if (status != 0) lines.clear();
  return lines;
}

const std::vector<std::string>& reference() {
  // Initialised on the first call only, so the script runs once and later tests reuse its lines.
  static const std::vector<std::string> lines = runReference();
  return lines;
}

// strtod reads hexadecimal floating text such as 0x1.8p+1 (that is 3) exactly, as well as decimal,
// so reference values arrive bit for bit.
double hexDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The roll with the multiply-adds fused, as a compiler allowed to contract
// would compute it.
std::int32_t fusedRoll(double x, std::int32_t min, std::int32_t max, std::int32_t seed) {
  using orvane::Mathz;
  // 7·seed is formed with 32-bit wrapping before it becomes a double, so the extreme seeds give a
  // defined k.
  double k = static_cast<double>(WrapInt::mul(7, seed));
  double s = static_cast<double>(seed);
  // Each std::fma rounds once instead of twice, which is the only difference from the plain roll
  // the "fused" lines test.
  double r = Mathz::modulus(std::fma(std::fma(x, 3.14159, k), 930001.0, s * x), 233280);
  // With x = 1, m is 1 + 2 = 3, so the loop below runs three more mixing steps (i = 1, 2, 3).
  double m = Mathz::modulus(x, 5) + 2;
  for (double i = 1; m >= i; i = i + 1) r = Mathz::modulus(std::fma(r, 930001.0, s * x), 233280);
  // Scales r/233280 onto the range: r = 116640 with min 1 and max 6 gives floor(6·0.5 + 1) = 4.
  return WrapInt::fromDouble(std::floor(static_cast<double>(max - min + 1) * r / 233280 + min));
}

}  // namespace

// Region 0's salt is 1, and one seed rolls biome, spot and height from that same salt over three
// ranges, giving the worked values in the table.
TEST(WorldGeneratorRandom, WorkedValuesOfTheFirstRegion) {
  struct Case {
    std::int32_t seed, biome, spot, height;
  } cases[] = {{0, 525, 103, 227}, {1, 5, 37, 202}};
  for (const auto& c : cases) {
    double x = WorldGenerator::regionSalt(0);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(WorldGenerator::randomNumberSeed(x, 1, 600, c.seed), c.biome) << c.seed;
    EXPECT_EQ(WorldGenerator::randomNumberSeed(x, 37, 112, c.seed), c.spot) << c.seed;
    EXPECT_EQ(WorldGenerator::randomNumberSeed(x, 202, 230, c.seed), c.height) << c.seed;
  }
  // The biome rolls of the two cases map to these pairs: 525 to hills and 5 to orange forest.
  EXPECT_EQ(WorldGenerator::getBiomeByNumber(525), (WorldGenerator::BiomePair{"hills", "hills"}));
  EXPECT_EQ(WorldGenerator::getBiomeByNumber(5), (WorldGenerator::BiomePair{"forest", "orange forest"}));
}

// With min 30 and max 7 the width is 7 − 30 + 1 = −22, so floor(−22·t + 30) for t in [0, 1) lands
// in 8 to 30; with min 0 and max −1 the width is 0 and every roll is 0.
TEST(WorldGeneratorRandom, ReversedRangesUseTheSameFormula) {
  for (std::int32_t seed : {0, 1, 99, kMin, kMax}) {
    for (int salt = 0; salt < 200; ++salt) {
      std::int32_t v = WorldGenerator::randomNumberSeed(salt, 30, 7, seed);
      EXPECT_GE(v, 8);
      EXPECT_LE(v, 30);
      EXPECT_EQ(WorldGenerator::randomNumberSeed(salt, 0, -1, seed), 0);
      std::int32_t w = WorldGenerator::randomNumberSeed(salt, -14, 14, seed);
      EXPECT_GE(w, -14);
      EXPECT_LE(w, 14);
    }
  }
}

// Biome, spot and height are three scalings of one number, so each biome has
// a narrow band of spots and heights.
TEST(WorldGeneratorRandom, BiomeSpotAndHeightShareOneNumber) {
  // Inclusive spot and height bounds that each specific biome must stay within, over 600 seeds and
  // 7 regions.
  struct Band {
    const char* specific;
    int spotLow, spotHigh, heightLow, heightHigh;
  } bands[] = {
      {"orange forest", 37, 38, 202, 202}, {"birch forest", 38, 44, 202, 204},    {"pine forest", 44, 62, 204, 211},
      {"red plains", 62, 64, 211, 212},    {"mushroom plains", 64, 67, 212, 213}, {"cotton field", 67, 69, 213, 214},
      {"grassy plain", 69, 74, 214, 216},  {"beach", 75, 81, 186, 188},           {"desert", 81, 93, 218, 223},
      {"hills", 94, 106, 223, 228},        {"mountain", 106, 112, 258, 260},
  };
  std::map<std::string, int> seen;
  for (std::int32_t seed = -300; seed < 300; ++seed) {
    for (std::int32_t rx = -3; rx <= 3; ++rx) {
      double x = WorldGenerator::regionSalt(rx);
      auto pair = WorldGenerator::getBiomeByNumber(WorldGenerator::randomNumberSeed(x, 1, 600, seed));
      int spot = WorldGenerator::randomNumberSeed(x, 37, 112, seed);
      // Mountains roll heights 30 higher and beaches 30 lower, which is why their bands sit near
      // 258 and 186.
      int offset = pair[0] == "mountain" ? 30 : pair[0] == "beach" ? -30 : 0;
      int height = WorldGenerator::randomNumberSeed(x, 202 + offset, 230 + offset, seed);
      bool found = false;
      for (const auto& band : bands) {
        if (pair[1] != band.specific) continue;
        found = true;
        ++seen[band.specific];
        EXPECT_GE(spot, band.spotLow) << band.specific;
        EXPECT_LE(spot, band.spotHigh) << band.specific;
        EXPECT_GE(height, band.heightLow) << band.specific;
        EXPECT_LE(height, band.heightHigh) << band.specific;
      }
      EXPECT_TRUE(found) << pair[1];
    }
  }
  // Each of the 11 bands must be met at least once, so the seed range reaches every specific
  // biome.
  EXPECT_EQ(seen.size(), std::size(bands));
}

TEST(WorldGeneratorRandom, BiomeNumbersAboveTheTableDefaultToMountain) {
  orvane::LogCapture log;
  // 601 lies above the table, so it falls back to mountain and logs a warning; 600, the top of the
  // roll, and −7 below the table map with no warning at all.
  EXPECT_EQ(WorldGenerator::getBiomeByNumber(601), (WorldGenerator::BiomePair{"mountain", "mountain"}));
  EXPECT_TRUE(log.contains("Warning: defaulting to mountain"));
  log.clear();
  EXPECT_EQ(WorldGenerator::getBiomeByNumber(600), (WorldGenerator::BiomePair{"mountain", "mountain"}));
  EXPECT_EQ(WorldGenerator::getBiomeByNumber(-7), (WorldGenerator::BiomePair{"forest", "orange forest"}));
  EXPECT_EQ(log.text(), "");
}

// Every line of the independent reference must agree with the generator:
// rolls over a grid of seeds (the 32-bit extremes and seeds whose 7·seed
// wraps included), x values and ranges, the step tables and the biome table.
TEST(WorldGeneratorRandom, AgreesWithTheIndependentReference) {
  const auto& lines = reference();
  // An empty vector stands for any failure to run the script, so this assertion stops the test
  // before a silent pass with nothing checked.
  ASSERT_FALSE(lines.empty()) << "the reference script did not run";
  std::map<std::string, int> counted;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string what;
    in >> what;
    ++counted[what];
    if (what == "roll") {
      std::int32_t seed, min, max, result;
      std::string x;
      in >> seed >> x >> min >> max >> result;
      // ASSERT here ends the whole test at the first roll that disagrees, so one fault does not
      // flood the output.
      ASSERT_EQ(WorldGenerator::randomNumberSeed(hexDouble(x), min, max, seed), result) << line;
    } else if (what == "fused") {
      std::int32_t seed, min, max, plain, fused;
      std::string x;
      in >> seed >> x >> min >> max >> plain >> fused;
      EXPECT_EQ(WorldGenerator::randomNumberSeed(hexDouble(x), min, max, seed), plain) << line;
      // The case is one a fused multiply-add really changes.
      EXPECT_EQ(fusedRoll(hexDouble(x), min, max, seed), fused) << line;
      // The reference must give plain and fused results that differ; otherwise the line would not
      // test contraction.
      EXPECT_NE(plain, fused) << line;
    } else if (what == "next") {
      std::string g, next;
      in >> g >> next;
      EXPECT_EQ(WorldGenerator::nextTenth(hexDouble(g)), hexDouble(next)) << line;
    } else if (what == "fill" || what == "soil" || what == "vines") {
      std::int32_t rx, first, end;
      std::string g;
      in >> rx >> g >> first >> end;
      // The three column functions share one line format, so the keyword alone picks the function.
      WorldGenerator::Span span = what == "fill"   ? WorldGenerator::fillColumns(hexDouble(g), rx)
                                  : what == "soil" ? WorldGenerator::soilColumns(hexDouble(g), rx)
                                                   : WorldGenerator::vineColumns(hexDouble(g), rx);
      EXPECT_EQ(span, (WorldGenerator::Span{first, end})) << line;
    } else if (what == "mines") {
      std::int32_t first, end;
      std::string g;
      in >> g >> first >> end;
      EXPECT_EQ(WorldGenerator::mineNumbers(hexDouble(g)), (WorldGenerator::Span{first, end})) << line;
    } else if (what == "relief" || what == "soilsalt") {
      std::int32_t start;
      std::string g;
      in >> g >> start;
      double stage = hexDouble(g);
      EXPECT_EQ(what == "relief" ? WorldGenerator::reliefSaltStart(stage) : WorldGenerator::soilSaltStart(stage), start)
          << line;
    } else if (what == "regionsalt") {
      std::int32_t rx, salt;
      in >> rx >> salt;
      EXPECT_EQ(WorldGenerator::regionSalt(rx), salt) << line;
    } else if (what == "biome") {
      std::int32_t n;
      std::string biome, specific;
      in >> n >> biome >> specific;
      // The stream splits at spaces, so the script writes "orange_forest", and the name is rebuilt
      // here as "orange forest".
      for (char& c : specific) c = c == '_' ? ' ' : c;
      EXPECT_EQ(WorldGenerator::getBiomeByNumber(n), (WorldGenerator::BiomePair{biome, specific})) << line;
    } else {
      ADD_FAILURE() << "unknown reference line: " << line;
    }
  }
  // Lower bounds on the line counts catch a reference run that was cut short or lost a whole
  // section.
  EXPECT_GT(counted["roll"], 5000);
  EXPECT_GT(counted["fused"], 0);
  EXPECT_GT(counted["fill"], 0);
}

TEST(WorldGeneratorRandom, ExtremeSeedsAndRangesStayDefined) {
  // 7·INT_MAX and 7·INT_MIN wrap; the full 32-bit range wraps its width to 0.
  for (std::int32_t seed : {kMin, kMax, kMin + 1, kMax - 1}) {
    for (int x = 0; x < 50; ++x) {
      std::int32_t v = WorldGenerator::randomNumberSeed(x, 1, 600, seed);
      EXPECT_GE(v, 1);
      EXPECT_LE(v, 600);
      // Over the full 32-bit range the width wraps to 0, so every roll returns min, whatever the
      // seed or x.
      EXPECT_EQ(WorldGenerator::randomNumberSeed(x, kMin, kMax, seed), kMin);
    }
  }
  // A NaN salt gives a NaN value, and the conversion turns it into 0 instead of leaving it
  // undefined.
  EXPECT_EQ(WorldGenerator::randomNumberSeed(std::nan(""), 1, 6, 3), 0);
  // fromDouble reduces modulo 2^32 into the signed range: 2^32 + 5 becomes 5, 2^31 becomes kMin
  // and −2^31 − 1 becomes kMax.
  EXPECT_EQ(WrapInt::fromDouble(4294967296.0 + 5), 5);
  EXPECT_EQ(WrapInt::fromDouble(2147483648.0), kMin);
  EXPECT_EQ(WrapInt::fromDouble(-2147483649.0), kMax);
  // The absolute value of kMin has no 32-bit form, so it wraps back to kMin.
  EXPECT_EQ(WrapInt::abs(kMin), kMin);
}

// The salt counter of a stage: raised before each roll, added to |3·rx − 1|.
TEST(WorldGeneratorRandom, StageRollsCountFromTheirStart) {
  // Seed 77, region −2 (salt |3·−2 − 1| = 7), counter 5: the roll raises the counter to 6 and uses
  // 13, nextSalt raises it to 7 and gives 14, skip raises it to 8 (15), and the next roll uses 9 +
  // 7 = 16.
  WorldGenerator::Rolls rolls(77, -2, 5);
  EXPECT_EQ(rolls.roll(0, 900), WorldGenerator::randomNumberSeed(6 + 7, 0, 900, 77));
  EXPECT_EQ(rolls.nextSalt(), 14);
  rolls.skip();
  EXPECT_EQ(rolls.currentX(), 15);
  EXPECT_EQ(rolls.roll(0, 900), WorldGenerator::randomNumberSeed(16, 0, 900, 77));

  // A counter that starts near the top wraps instead of overflowing.
  WorldGenerator::Rolls high(3, 1, kMax - 1);
  // Region 1 adds 2; skip raises kMax − 1 to kMax, and kMax + 2 wraps to kMin + 1; the next roll
  // raises the counter to kMin and uses kMin + 2.
  high.skip();
  EXPECT_EQ(high.currentX(), kMin + 1);
  EXPECT_EQ(high.roll(1, 10), WorldGenerator::randomNumberSeed(kMin + 2, 1, 10, 3));
}

// The roll's own remainder must give the library's double to the bit, for
// every magnitude the roll meets (seed · x reaches 2^62) and beyond.
TEST(WorldGeneratorRandom, SeedModulusMatchesTheLibraryToTheBit) {
  // A fixed engine seed makes the 800,000 random dividends the same on every run.
  std::mt19937_64 random(2024);
  std::uniform_int_distribution<int> exponent(-60, 70);
  std::uniform_real_distribution<double> mantissa(1, 2);
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  std::vector<double> dividends = {0.0,
                                   -0.0,
                                   1,
                                   -1,
                                   233280,
                                   -233280,
                                   466560.5,
                                   -0.5,
                                   4.999999999,
                                   5,
                                   0x1p62,
                                   -0x1p62,
                                   0x1p53 + 2,
                                   1e300,
                                   -1e300,
                                   std::numeric_limits<double>::infinity(),
                                   std::nan(""),
                                   9.2233720368547758e18,
                                   4.6e18 + 12345.0};
  for (int i = 0; i < 400000; ++i) {
    // Magnitudes from 2^−60 to just under 2^71, alternating in sign.
    double a = std::ldexp(mantissa(random), exponent(random));
    dividends.push_back(i % 2 ? -a : a);
    // Whole numbers and halves near multiples of the divisor.
    dividends.push_back(std::floor(a) + (i % 3) * 0.5);
  }
  // The divisors include 0 and a non-integer 0.3 along with the roll's own 233280 and 5.
  for (double b : {233280.0, 5.0, 1.0, 7.0, 2147483648.0, 0.3, 0.0}) {
    for (double a : dividends) {
      double expected = orvane::Mathz::modulus(a, b);
      double actual = WorldGenerator::seedModulus(a, b);
      // NaN results are compared only as NaN, since their sign and payload bits need not match.
      if (std::isnan(expected)) {
        ASSERT_TRUE(std::isnan(actual)) << a << " " << b;
      } else {
        // memcmp compares all eight bytes, so −0.0 against 0.0 counts as a mismatch.
        ASSERT_TRUE(same(expected, actual))
            << std::hexfloat << a << " mod " << b << ": " << expected << " vs " << actual;
      }
    }
  }
}

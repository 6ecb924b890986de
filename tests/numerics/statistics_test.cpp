#include "numerics/statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/support/numerical_failure_text.h"

namespace {

// Scans given by their residuals (data = residual, fit = 0), with 1-based
// matrices, time order and fitting windows as the data set keeps them.
class ResidualScans {
  public:
    ResidualScans() = default;
    ResidualScans(const ResidualScans&) = delete;
    ResidualScans& operator=(const ResidualScans&) = delete;

    // Adds a scan whose points hold the residuals; the window covers the
    // points from..to (all of them when to is 0).
    void addScan(std::vector<float> residuals, int from = 1, int to = 0) {
        residuals.insert(residuals.begin(), 0.0f);
        data_.push_back(residuals);
        fit_.push_back(std::vector<float>(residuals.size(), 0.0f));
        fitFirst_.push_back(from);
        fitLast_.push_back(to == 0 ? static_cast<int>(residuals.size()) - 1 : to);
        order_.push_back(static_cast<int>(data_.size()));
    }

    void setOrder(std::vector<int> order) { order_ = std::move(order); }

    // RunsTest over the order positions first..last (all scans when last is 0).
    float runsTest(int first = 1, int last = 0) {
        std::vector<float*> data = {nullptr}, fit = {nullptr};
        for (std::size_t s = 0; s < data_.size(); ++s) {
            data.push_back(data_[s].data());
            fit.push_back(fit_[s].data());
        }
        std::vector<int> order = {0}, fitFirst = {0}, fitLast = {0};
        order.insert(order.end(), order_.begin(), order_.end());
        fitFirst.insert(fitFirst.end(), fitFirst_.begin(), fitFirst_.end());
        fitLast.insert(fitLast.end(), fitLast_.begin(), fitLast_.end());
        return RunsTest(data.data(), fit.data(), first,
                        last == 0 ? static_cast<int>(data_.size()) : last, order.data(),
                        fitFirst.data(), fitLast.data());
    }

  private:
    std::vector<std::vector<float>> data_, fit_;
    std::vector<int> order_, fitFirst_, fitLast_;
};

// Z = |R - mu + 0.5| / sigma with mu = 2 n+ n- / n + 1 and
// sigma^2 = 2 n+ n- (2 n+ n- - n) / (n^2 (n - 1)), worked by hand.
TEST(RunsTest, OneScanAgainstHandComputedZ) {
    struct Case {
        const char* name;
        std::vector<float> residuals;
        double z;
    };
    const std::vector<Case> cases = {
        // n+ = 3, n- = 2, R = 3: mu = 3.4, sigma^2 = 0.84.
        {"+ + - - +", {1, 2, -1, -3, 0.5f}, 0.1 / std::sqrt(0.84)},
        // A zero counts as negative without starting a run: R = 1, n+ = 2,
        // n- = 1, mu = 7/3, sigma^2 = 2/9.
        {"+ 0 +", {1, 0, 1}, (5.0 / 6.0) / std::sqrt(2.0 / 9.0)},
        // R = 8, n+ = n- = 4: mu = 5, sigma^2 = 12/7.
        {"alternating", {1, -1, 1, -1, 1, -1, 1, -1}, 3.5 / std::sqrt(12.0 / 7.0)},
        // R = 2 below mu = 5: the 0.5 is still added, |2 - 5 + 0.5| = 2.5.
        {"two blocks", {1, 1, 1, 1, -1, -1, -1, -1}, 2.5 / std::sqrt(12.0 / 7.0)},
    };
    for (const Case& c : cases) {
        ResidualScans scans;
        scans.addScan(c.residuals);
        EXPECT_NEAR(scans.runsTest(), c.z, 1e-5) << c.name;
    }
}

TEST(RunsTest, EveryScanStartsARun) {
    // Two scans of +, +: R = 2 but no negative residual, so no spread.
    ResidualScans scans;
    scans.addScan({1, 1});
    scans.addScan({2, 2});
    EXPECT_EQ(scans.runsTest(), 0.0f);
}

TEST(RunsTest, UsesTheTimeOrderAndTheFittingWindows) {
    // Scan 1 is +, + inside its window 2..3; scan 2 is +, -, +. Over both:
    // R = 1 + 3 = 4, n+ = 4, n- = 1, mu = 2.6, sigma^2 = 0.24.
    ResidualScans scans;
    scans.addScan({-1, 1, 1, -1, -1}, 2, 3);
    scans.addScan({1, -1, 1});
    scans.setOrder({2, 1});
    EXPECT_NEAR(scans.runsTest(), 1.9 / std::sqrt(0.24), 1e-5);
    // Only position 1 of the order, which is scan 2: R = 3, n+ = 2, n- = 1,
    // mu = 7/3, sigma^2 = 2/9.
    EXPECT_NEAR(scans.runsTest(1, 1), (7.0 / 6.0) / std::sqrt(2.0 / 9.0), 1e-5);
}

TEST(RunsTest, NothingToTestGivesZero) {
    ResidualScans scans;
    scans.addScan({1, -1, 1, -1, 1});
    ASSERT_GT(scans.runsTest(1, 1), 0.0f);
    EXPECT_EQ(RunsTest(nullptr, nullptr, 1, 1, nullptr, nullptr, nullptr), 0.0f)
        << "no scans loaded";
    scans.addScan({1}, 1, 1);
    EXPECT_EQ(scans.runsTest(2, 2), 0.0f) << "a single residual";
    EXPECT_EQ(scans.runsTest(2, 1), 0.0f) << "an empty range of scans";
}

TEST(FTailProbability, EqualDegreesOfFreedomAreSymmetricAboutOne) {
    for (const double nu : {1.0, 2.0, 5.0, 10.0, 100.0, 1000.0}) {
        EXPECT_NEAR(FTailProbability(1.0, nu, nu), 0.5, 1e-6) << nu;
    }
}

// With 2 numerator degrees of freedom the tail is (1 + 2F/nu2)^(-nu2/2);
// with 2 denominator degrees of freedom it is 1 - (nu1 F / (2 + nu1 F))^(nu1/2).
TEST(FTailProbability, MatchesTheClosedForms) {
    for (const double F : {0.1, 0.5, 1.0, 2.5, 10.0, 100.0}) {
        for (const double nu : {1.0, 3.0, 7.0, 40.0}) {
            EXPECT_NEAR(FTailProbability(F, 2, nu), std::pow(1 + 2 * F / nu, -nu / 2), 2e-6)
                << "F " << F << " nu2 " << nu;
            EXPECT_NEAR(FTailProbability(F, nu, 2), 1 - std::pow(nu * F / (2 + nu * F), nu / 2),
                        2e-6)
                << "F " << F << " nu1 " << nu;
        }
    }
}

TEST(FTailProbability, Limits) {
    EXPECT_EQ(FTailProbability(0.0, 3, 4), 1.0);
    EXPECT_EQ(FTailProbability(-2.0, 3, 4), 1.0);
    EXPECT_EQ(FTailProbability(1.0, 0, 0), 0.0);
    EXPECT_LT(FTailProbability(1e6, 3, 4), 1e-6);
}

// Bad numbers get a defined answer and the program goes on: a ratio that is
// not a number counts as the ratio 0 (tail 1), infinite ratios give the
// limits, and degrees of freedom that are zero, negative, infinite or not a
// number get the answer of two zero degrees of freedom.
TEST(FTailProbability, BadNumbersGetADefinedAnswer) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double F, nu1, nu2, tail;
    };
    const std::vector<Case> cases = {
        {nan, 3, 4, 1.0},   {-nan, 3, 4, 1.0},    {inf, 3, 4, 0.0},   {-inf, 3, 4, 1.0},
        {1.0, 0, 4, 0.0},   {1.0, 3, 0, 0.0},     {1.0, -1, 4, 0.0},  {1.0, 3, -4, 0.0},
        {1.0, nan, 4, 0.0}, {1.0, 3, nan, 0.0},   {1.0, inf, 4, 0.0}, {1.0, 3, inf, 0.0},
        {nan, 0, 0, 0.0},   {nan, nan, nan, 0.0}, {0.0, 0, 4, 0.0},
    };
    platform::headless::Session session;
    for (const Case& c : cases) {
        EXPECT_EQ(FTailProbability(c.F, c.nu1, c.nu2), c.tail)
            << "F " << c.F << " nu1 " << c.nu1 << " nu2 " << c.nu2;
    }
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty())
        << session.transcriptText();
}

// Critical values from printed tables of the F distribution, three decimals.
TEST(CriticalFRatio, MatchesTabulatedValues) {
    platform::headless::Session session;
    struct Case {
        double P, nu1, nu2, F;
    };
    const std::vector<Case> cases = {
        {0.90, 10, 100, 1.663}, {0.683, 3, 200, 1.184}, {0.99, 1, 5, 16.258},
        {0.95, 10, 10, 2.978},  {0.95, 1, 1, 161.448},  {0.5, 7, 7, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(CriticalFRatio(c.P, c.nu1, c.nu2), c.F, 6e-4)
            << c.P << " " << c.nu1 << " " << c.nu2;
    }
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty())
        << session.transcriptText();
}

// With 2 numerator degrees of freedom F = (nu2/2) ((1 - P)^(-2/nu2) - 1),
// which lies below 1 for small P and far above 2 for P near 1.
TEST(CriticalFRatio, MatchesTheClosedFormInsideAndOutsideOneToTwo) {
    platform::headless::Session session;
    for (const double P : {0.05, 0.3, 0.6, 0.9, 0.99, 0.999}) {
        for (const double nu2 : {1.0, 4.0, 30.0, 500.0}) {
            const double F = nu2 / 2 * (std::pow(1 - P, -2 / nu2) - 1);
            const double found = CriticalFRatio(P, 2, nu2);
            EXPECT_NEAR(found, F, 1e-5 * F + 2e-7) << "P " << P << " nu2 " << nu2;
            EXPECT_NEAR(FTailProbability(found, 2, nu2), 1 - P, 1e-6);
        }
    }
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty())
        << session.transcriptText();
}

TEST(CriticalFRatio, InvalidArgumentsAreReported) {
    struct Case {
        double P, nu1, nu2;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c : std::vector<Case>{{0, 3, 4},
                                           {1, 3, 4},
                                           {1.5, 3, 4},
                                           {0.9, 0, 4},
                                           {0.9, 3, -1},
                                           {nan, 3, 4},
                                           {0.9, nan, 4},
                                           {0.9, 3, nan},
                                           {0.9, inf, 4},
                                           {0.9, 3, inf}}) {
        platform::headless::Session session;
        EXPECT_EQ(CriticalFRatio(c.P, c.nu1, c.nu2), 1.0);
        EXPECT_TRUE(session.shownBox("the critical F-ratio needs a confidence level"))
            << session.transcriptText();
    }
}

TEST(Betai, Identities) {
    for (const double a : {0.5, 1.0, 3.0, 10.0, 50.0}) {
        EXPECT_NEAR(betai(a, a, 0.5), 0.5, 1e-6) << a;
    }
    for (const double x : {0.01, 0.2, 0.5, 0.7, 0.99}) {
        // I_x(a, 1) = x^a and I_x(1, b) = 1 - (1 - x)^b.
        EXPECT_NEAR(betai(2.5, 1, x), std::pow(x, 2.5), 1e-6) << x;
        EXPECT_NEAR(betai(1, 3.5, x), 1 - std::pow(1 - x, 3.5), 1e-6) << x;
        // I_x(1/2, 1/2) = (2/pi) arcsin(sqrt x).
        EXPECT_NEAR(betai(0.5, 0.5, x), 2 / std::numbers::pi * std::asin(std::sqrt(x)), 1e-6) << x;
    }
    EXPECT_EQ(betai(2, 3, 0), 0.0);
    EXPECT_EQ(betai(2, 3, 1), 1.0);
}

// I_p(k, n - k + 1) is the probability of at least k successes in n trials.
TEST(Betai, BinomialTails) {
    // n = 4, p = 0.4, k = 2: 1 - 0.6^4 - 4 (0.4) 0.6^3.
    EXPECT_NEAR(betai(2, 3, 0.4), 1 - 0.1296 - 0.3456, 1e-6);
    // n = 6, p = 0.8, k = 5: 6 (0.8^5) 0.2 + 0.8^6.
    EXPECT_NEAR(betai(5, 2, 0.8), 0.393216 + 0.262144, 1e-6);
}

// Arguments the incomplete beta function cannot work with make it give up
// with its text, showing nothing itself.
TEST(Betai, ArgumentsItCannotWorkWithAreANumericalFailure) {
    const struct {
        double a, b, x;
        const char* text;
    } cases[] = {
        {2, 3, 1.5, "Bad x in routine betai"},
        // An x that is not a number is outside the domain too, instead of
        // running the continued fraction to its limit.
        {2, 3, std::numeric_limits<double>::quiet_NaN(), "Bad x in routine betai"},
        // At the mean of a huge a = b the continued fraction needs far more
        // than 10000 terms.
        {1e12, 1e12, 0.5, "a or b too big, or MAXIT too small in betacf"},
    };
    platform::headless::Session session;
    for (const auto& c : cases) {
        EXPECT_EQ(NumericalFailureText([&] { betai(c.a, c.b, c.x); }), c.text) << c.x;
    }
    EXPECT_TRUE(session.transcript().empty()) << session.transcriptText();
}

// Up to the largest degrees of freedom a prompt accepts, the tail of the F
// distribution is computed for every ratio, those near 1 (where the continued
// fraction converges slowest) included; it is the tail of a distribution.
TEST(FTailProbability, IsComputedUpToTheLargestDegreesOfFreedom) {
    for (const double nu : {1e6, kLargestDegreesOfFreedom}) {
        for (const double other : {1.0, 1e3, nu}) {
            for (const double F : {1e-6, 1 - 1e-5, 1.0, 1 + 1e-5, 1e6}) {
                for (const std::pair<double, double>& pair :
                     {std::pair{nu, other}, std::pair{other, nu}}) {
                    const double nu1 = pair.first, nu2 = pair.second;
                    const std::string text =
                        NumericalFailureText([&] { FTailProbability(F, nu1, nu2); });
                    EXPECT_EQ(text, "(returned)") << nu1 << " " << nu2 << " " << F;
                    const double tail = FTailProbability(F, nu1, nu2);
                    EXPECT_GE(tail, 0.0);
                    EXPECT_LE(tail, 1.0);
                }
            }
        }
    }
}

TEST(Gammln, FactorialsAndHalfIntegers) {
    EXPECT_NEAR(gammln(1), 0.0, 1e-10);
    EXPECT_NEAR(gammln(2), 0.0, 1e-10);
    EXPECT_NEAR(gammln(5), std::log(24.0), 1e-10);
    EXPECT_NEAR(gammln(11), std::log(3628800.0), 1e-9);
    EXPECT_NEAR(gammln(0.5), 0.5 * std::log(std::numbers::pi), 1e-10);
    // Gamma(7/2) = (15/8) sqrt(pi).
    EXPECT_NEAR(gammln(3.5), std::log(15.0 / 8.0 * std::sqrt(std::numbers::pi)), 1e-10);
}

TEST(Statzbrent, FindsBracketedRoots) {
    platform::headless::Session session;
    // The search stops within 2 (3e-8) |root| + tolerance / 2 of the root.
    const double accuracy = 1e-7;
    EXPECT_NEAR(statzbrent([](double x) { return x * x - 2; }, 0, 2, 1e-10), std::sqrt(2.0),
                accuracy);
    // The fixed point of the cosine (the Dottie number).
    EXPECT_NEAR(statzbrent([](double x) { return std::cos(x) - x; }, 0, 1, 1e-10),
                0.7390851332151607, accuracy);
    EXPECT_EQ(statzbrent([](double x) { return x - 3; }, 3, 5, 1e-7), 3.0) << "root at an end";
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty());
}

TEST(Statzbrent, WarnsWhenTheRootIsNotBracketed) {
    platform::headless::Session session;
    statzbrent([](double x) { return x * x + 1; }, -1, 2, 1e-7);
    EXPECT_TRUE(session.shownBox("Root must be bracketed in statzbrent"))
        << session.transcriptText();
}

}  // namespace

/*
 * Runs the converters that turn correlation exports of several instruments into .dlsdat files and
 * checks what they write. Each test puts an export into the temporary folder with Export, passes
 * its path and an output path to a converter, reads the result back with ReadBack and compares it
 * through ExpectRows and the header fields. Some converters take the optical constants as
 * arguments, others find them in the export. The last two tests give input that cannot be
 * converted and check which output files exist afterwards.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/dls_convert.h"
#include "data/dls_file.h"
#include "data_set_fixture.h"
#include "numerics/arrays.h"
#include "tests/support/dls_exports.h"

namespace {

// Takes the temporary folder and Path from DataSetTest and adds writing an export and reading a
// converted file.
class DlsConvertTest : public DataSetTest {
  protected:
    // ResetSettings of the base does not cover this flag, so it is cleared here to keep it from
    // reaching the next test.
    void TearDown() override {
        bDlsLinearLagTimes = 0;
        DataSetTest::TearDown();
    }

    // Binary mode keeps the bytes as given; a changed line end would shift character offsets and
    // damage the word streams. The temporary stream closes at the end of its statement, so the
    // file is complete before a converter opens it.
    std::string Export(const std::string& name, const std::string& text) const {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A written file read back as g(2)-1 with linear lag times.
    struct Written {
        bool read = false;
        DlsHeader header;
        std::vector<double> lags;
        std::vector<double> values;
    };
    // ReadDlsFile returns the lag as its base-10 logarithm, so x = -6 becomes 1e-6. The vectors
    // run from 1 to n and belong to the caller; they are copied into 0-based ones and freed with
    // the same bounds.
    Written ReadBack(const std::string& name) const {
        Written w;
        int n = 0;
        float *x = nullptr, *y = nullptr;
        w.read = ReadDlsFile(Path(name).c_str(), &w.header, &n, &x, &y, 1) == 1;
        for (int k = 1; k <= n; ++k) {
            w.lags.push_back(std::pow(10.0, x[k]));
            w.values.push_back(y[k]);
        }
        free_vector(x, 1, n);
        free_vector(y, 1, n);
        return w;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

    // Lags are compared by ratio, because they are near 1e-6 and an absolute tolerance of 1e-5
    // would accept nearly anything. The values are near 1 and take the absolute tolerance. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    static void ExpectRows(const Written& w, const std::vector<std::pair<double, double>>& rows) {
        ASSERT_TRUE(w.read);
        ASSERT_EQ(w.lags.size(), rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_NEAR(w.lags[k] / rows[k].first, 1.0, 1e-4) << k;
            EXPECT_NEAR(w.values[k], rows[k].second, 1e-5) << k;
        }
    }
};

TEST_F(DlsConvertTest, WyattRowsFollowCoefOrTheFirstLineAndStopAtAnEmptyLine) {
    // Both forms of the export have to give the same three rows. The second pass writes over
    // w.dlsdat from the first.
    for (bool coef : {true, false}) {
        const std::string in = Export("wyatt.csv", dls_exports::Wyatt(coef));
        ASSERT_TRUE(ConvertWyattDynamics7(in.c_str(), Path("w.dlsdat").c_str(), 1.333f, 0.01002f,
                                          660e-9f, 90, 20))
            << coef;
        const Written w = ReadBack("w.dlsdat");
        ExpectRows(w, {{1e-6, 0.9}, {2e-6, 0.8}, {4e-6, 0.5}});
        EXPECT_FLOAT_EQ(w.header.fWavelength, 660e-9f);
        EXPECT_EQ(w.header.fTemperature, 20.0f);
        // The call passes neither a count rate nor a time, and the header then holds 1 and 0.
        EXPECT_FLOAT_EQ(w.header.fCountRate, 1.0f);
        EXPECT_EQ(w.header.dTime, 0.0);
    }
    // Dynamics 6 reads the same table without turning commas into blanks.
    const std::string in = Export("d6.dat", "head\nCoef\n1 1.9\n2 1.8\n");
    // The rows begin after the Coef line. Lags turn from microseconds into seconds and 1 is
    // subtracted from the values, so "1 1.9" becomes 1e-6 and 0.9.
    ASSERT_TRUE(ConvertDynamics6(in.c_str(), Path("d6.dlsdat").c_str(), 1.333f, 0.01002f, 824.7e-9f,
                                 90, 20));
    ExpectRows(ReadBack("d6.dlsdat"), {{1e-6, 0.9}, {2e-6, 0.8}});
}

TEST_F(DlsConvertTest, TwoColumnG2IsWrittenAscendingOverTheBaseline) {
    const std::string in = Export("g2.txt", dls_exports::TwoColumnG2());
    // The 1000 is the baseline; the test of zero baselines passes 0 in the same place.
    ASSERT_TRUE(ConvertAsciiG2(in.c_str(), Path("g2.dlsdat").c_str(), 1e-6f, 1000, 20, 5.9f, 1,
                               1.333f, 0.01002f, 90, 808.3e-9f));
    const Written w = ReadBack("g2.dlsdat");
    ExpectRows(w, {{1e-6, 0.9}, {2e-6, 0.8}, {4e-6, 0.5}});
    // The 5.9 passed in is cut to 5, not rounded to 6.
    EXPECT_EQ(w.header.dTime, 5.0);  // whole seconds

    // g(2)-1 in microseconds, kept in its order.
    const std::string minus1 = Export("g2m1.txt", "1 0.9\n2 0.8\n4 0.5\n");
    // The values are g(2)-1 already, so nothing is subtracted: "1 0.9" becomes 1e-6 and 0.9.
    ASSERT_TRUE(ConvertAsciiG2Minus1(minus1.c_str(), Path("g2m1.dlsdat").c_str(), 25, 1, 1, 1.333f,
                                     0.01002f, 173, 632.8e-9f));
    ExpectRows(ReadBack("g2m1.dlsdat"), {{1e-6, 0.9}, {2e-6, 0.8}, {4e-6, 0.5}});
}

TEST_F(DlsConvertTest, Dynamics4WritesEachMeasurementAndTheAverage) {
    const std::string in = Export("d4.txt", dls_exports::Dynamics4());
    ASSERT_TRUE(ConvertDynamics4(in.c_str(), Path("00001.dlsdat").c_str(), 1.333f, 0.01002f,
                                 824.7e-9f, 90, 20, 3));
    for (int k = 1; k <= 3; ++k) {
        const Written w = ReadBack("0000" + std::to_string(k) + ".dlsdat");
        // Measurement k holds 0.1 * k throughout, so a file with the wrong measurement shows at
        // once. The average is (0.1 + 0.2 + 0.3) / 3 = 0.2.
        ExpectRows(w, {{1e-6, 0.1 * k}, {2e-6, 0.1 * k}, {4e-6, 0.1 * k}});
        EXPECT_EQ(w.header.dTime, static_cast<double>(k));
    }
    const Written average = ReadBack("average.dlsdat");
    ExpectRows(average, {{1e-6, 0.2}, {2e-6, 0.2}, {4e-6, 0.2}});
    EXPECT_EQ(average.header.dTime, 0.0);
    // No file may appear beyond the three measurements.
    EXPECT_FALSE(Exists("00004.dlsdat"));
}

TEST_F(DlsConvertTest, Ps99v52005TakesItsConstantsFromTheSummary) {
    const std::string in = Export("ps.txt", dls_exports::Ps99v52005());
    // The output path ends in x.dlsdat, but the results are numbered files in the same folder.
    ASSERT_TRUE(ConvertPS99v52005(in.c_str(), Path("x.dlsdat").c_str(), "", 1.333f, 0.01002f, 2, 90,
                                  808.3e-9f));
    const Written first = ReadBack("00001.dlsdat");
    ExpectRows(first, {{1e-6, 0.9}, {2e-6, 0.5}});
    EXPECT_EQ(first.header.dTime, 30.0);
    // Temperature, time and count rate are not among the arguments, so they have to come from the
    // export. The wavelength is the one passed in.
    EXPECT_EQ(first.header.fTemperature, 21.0f);
    EXPECT_FLOAT_EQ(first.header.fCountRate, 1500.0f);
    EXPECT_FLOAT_EQ(first.header.fWavelength, 808.3e-9f);
    const Written second = ReadBack("00002.dlsdat");
    ExpectRows(second, {{1e-6, 0.8}, {2e-6, 0.4}});
    EXPECT_EQ(second.header.dTime, 60.0);
    EXPECT_FALSE(Exists("average.dlsdat"));
}

TEST_F(DlsConvertTest, Ps99v52638WritesTheAverageAndOnRequestEveryMeasurement) {
    const std::string in = Export("ps.txt", dls_exports::Ps99v52638());
    // The final false asks for the average alone. This run has to come before the one with true,
    // which writes the numbered files that are expected to be absent here.
    ASSERT_TRUE(
        ConvertPS99v52638(in.c_str(), Path("x.dlsdat").c_str(), "", 1.333f, 0.01002f, 3, false));
    EXPECT_FALSE(Exists("00001.dlsdat"));
    const Written average = ReadBack("average.dlsdat");
    ExpectRows(average, {{1e-6, 0.85}, {2e-6, 0.45}, {4e-6, 0.075}});
    // The mean of 10 and 21 is 15.5, and cutting it to whole seconds gives 15.
    EXPECT_EQ(average.header.dTime, 15.0);          // mean of 10 and 21, whole seconds
    EXPECT_EQ(average.header.fTemperature, 20.0f);  // 20.5 read as whole degrees
    EXPECT_FLOAT_EQ(average.header.fCountRate, 1050.0f);
    EXPECT_FLOAT_EQ(average.header.fWavelength, 6.328e-7f);
    EXPECT_FLOAT_EQ(average.header.fAngle, 90.0f);

    ASSERT_TRUE(
        ConvertPS99v52638(in.c_str(), Path("x.dlsdat").c_str(), "", 1.333f, 0.01002f, 3, true));
    const Written second = ReadBack("00002.dlsdat");
    ExpectRows(second, {{1e-6, 0.8}, {2e-6, 0.4}, {4e-6, 0.05}});
    EXPECT_EQ(second.header.dTime, 21.0);
    EXPECT_FLOAT_EQ(second.header.fCountRate, 1100.0f);
}

TEST_F(DlsConvertTest, PhotoCorLagsAreChannelsTimesTheSampleTime) {
    const std::string in = Export("pc.txt", dls_exports::PhotoCor());
    // This converter gets only the two paths, so each header value checked below has to be found
    // in the export.
    ASSERT_TRUE(ConvertPhotoCor(in.c_str(), Path("pc.dlsdat").c_str()));
    const Written w = ReadBack("pc.dlsdat");
    ExpectRows(w, {{2e-7, 0.9}, {4e-7, 0.8}, {8e-7, 0.6}});
    EXPECT_FLOAT_EQ(w.header.fWavelength, 6.328e-7f);
    EXPECT_FLOAT_EQ(w.header.fViscosity, 0.0089f);
    EXPECT_FLOAT_EQ(w.header.fRefractiveIndex, 1.332f);
    EXPECT_FLOAT_EQ(w.header.fCountRate, 25000.0f);
    EXPECT_EQ(w.header.fTemperature, 25.0f);
    EXPECT_EQ(w.header.dTime, 1.0);
}

TEST_F(DlsConvertTest, AlvTimeConstantsAndRows) {
    const std::string in = Export("alv.asc", dls_exports::Alv5000());
    ASSERT_TRUE(ConvertALV5000(in.c_str(), Path("alv.dlsdat").c_str()));
    const Written w = ReadBack("alv.dlsdat");
    ExpectRows(w, {{1e-6, 0.9}, {2e-6, 0.8}, {4e-6, 0.6}});
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds: 3600 + 120 + 3.
    EXPECT_EQ(w.header.dTime, 3723.0);
    EXPECT_EQ(w.header.fTemperature, 25.0f);
    EXPECT_FLOAT_EQ(w.header.fCountRate, 25500.0f);
    EXPECT_FLOAT_EQ(w.header.fWavelength, 632.8e-9f);
    EXPECT_FLOAT_EQ(w.header.fViscosity, 0.0089f);
}

TEST_F(DlsConvertTest, BicWordStreams) {
    // The first argument selects the form of the export: true for the one ConvertBIC9kdlsw reads,
    // false for the one ConvertOldDosBIC reads. The second is the baseline.
    const std::string in = Export("a.dat", dls_exports::Bic(true, 1000));
    ASSERT_TRUE(ConvertBIC9kdlsw(in.c_str(), Path("a.dlsdat").c_str()));
    const Written w = ReadBack("a.dlsdat");
    ExpectRows(w, {{1e-6, 0.9}, {2e-6, 0.8}, {4e-6, 0.5}});
    EXPECT_STREQ(w.header.szDescription, "sample: lysozyme, operator: john, line four, line five");
    EXPECT_FLOAT_EQ(w.header.fCountRate, 20000.0f);
    EXPECT_FLOAT_EQ(w.header.fWavelength, 532e-9f);
    EXPECT_EQ(w.header.fTemperature, 25.0f);
    EXPECT_FLOAT_EQ(w.header.fRefractiveIndex, 1.33f);

    const std::string dos = Export("dos.dat", dls_exports::Bic(false, 1000));
    ASSERT_TRUE(ConvertOldDosBIC(dos.c_str(), Path("dos.dlsdat").c_str()));
    const Written old = ReadBack("dos.dlsdat");
    ExpectRows(old, {{1e-6, 0.9}, {2e-6, 0.8}, {4e-6, 0.5}});
    // The rows agree with those of the other form, but the description stays empty.
    EXPECT_STREQ(old.header.szDescription, "");
}

TEST_F(DlsConvertTest, ZeroBaselinesAndMissingMarkersWriteNothing) {
    // The values are divided by the baseline, so zero has to end the conversion before a file is
    // written.
    const std::string bic = Export("zero.dat", dls_exports::Bic(true, 0));
    EXPECT_FALSE(ConvertBIC9kdlsw(bic.c_str(), Path("zero.dlsdat").c_str()));
    const std::string g2 = Export("g2.txt", dls_exports::TwoColumnG2());
    EXPECT_FALSE(ConvertAsciiG2(g2.c_str(), Path("g2.dlsdat").c_str(), 1e-6f, 0, 20, 1, 1, 1.333f,
                                0.01f, 90, 6e-7f));
    // The function pointer fits only converters that take just the two paths; those that need
    // constants are called directly.
    const struct {
        const char* name;
        std::string text;
        bool (*convert)(const char*, const char*);
    } cases[] = {
        {"PhotoCor without ACF[3]",
         dls_exports::PhotoCor().substr(0, dls_exports::PhotoCor().find("ACF[3]")),
         ConvertPhotoCor},
        {"ALV without its time", "Temperature \t300\n\"Correlation\"\n1 0.5\n", ConvertALV5000},
        {"BIC cut short", dls_exports::Bic(true, 1000).substr(0, 60), ConvertBIC9kdlsw},
        {"empty export", "", ConvertOldDosBIC},
    };
    // Each case writes over in.txt, and all share out.dlsdat, so the single check after the loop
    // covers every case.
    for (const auto& c : cases) {
        const std::string in = Export("in.txt", c.text);
        EXPECT_FALSE(c.convert(in.c_str(), Path("out.dlsdat").c_str())) << c.name;
    }
    EXPECT_FALSE(Exists("zero.dlsdat"));
    EXPECT_FALSE(Exists("g2.dlsdat"));
    EXPECT_FALSE(Exists("out.dlsdat"));
}

TEST_F(DlsConvertTest, OffsetsPastTheTextEndTheConversion) {
    // The rows would begin 26 characters after the marker, past the text.
    const std::string cut = Export("cut.txt", "Measurement number 1\n1 1.9");
    // The text is 26 characters long with its last one at index 25, so even counted from the start
    // of the marker the rows would begin beyond it.
    EXPECT_FALSE(ConvertDynamics4(cut.c_str(), Path("00001.dlsdat").c_str(), 1.333f, 0.01f, 8e-7f,
                                  90, 20, 1));
    // Without any measurement nothing is written, the average neither.
    const std::string none = Export("none.txt", "no measurements here\n");
    EXPECT_FALSE(ConvertDynamics4(none.c_str(), Path("00001.dlsdat").c_str(), 1.333f, 0.01f, 8e-7f,
                                  90, 20, 1));
    // "SOS" as the last characters of the text.
    const std::string sos = Export("sos.txt", "header SOS");
    EXPECT_FALSE(ConvertPS99v52005(sos.c_str(), Path("00001.dlsdat").c_str(), "", 1.333f, 0.01f, 1,
                                   90, 8e-7f));
    // The third measurement's rows are missing: the first two stay.
    std::string text = dls_exports::Dynamics4();
    // The cut leaves the marker of the third measurement, 20 characters, and 10 more, so the
    // measurement is found but its rows are not there.
    text.resize(text.find("Measurement number 3") + 30);
    const std::string partial = Export("partial.txt", text);
    EXPECT_FALSE(ConvertDynamics4(partial.c_str(), Path("00001.dlsdat").c_str(), 1.333f, 0.01f,
                                  8e-7f, 90, 20, 3));
    // Each measurement is written before the next is read, so the failure at the third leaves the
    // files of the first two. The average needs all three and is not written.
    EXPECT_TRUE(Exists("00002.dlsdat"));
    EXPECT_FALSE(Exists("00003.dlsdat"));
    EXPECT_FALSE(Exists("average.dlsdat"));
}

}  // namespace

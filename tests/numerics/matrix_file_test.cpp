/*
 * Matrices are written to text files and text files are read back into matrices, and the tests
 * compare the file bytes, the returned values, the row counts and the boxes that the session
 * recorded. The fixture owns the session, whose program folder holds the files, so a box text can
 * be built from the same path that was passed in. Matrices use inclusive index bounds, and whoever
 * receives one frees it with exactly those bounds. The column reader returns the transposed
 * layout, so its bounds are swapped when it is freed.
 */
#include "numerics/matrix_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/arrays.h"
#include "platform/headless/headless.h"

namespace {

class MatrixFileTest : public ::testing::Test {
  protected:
    // The name is simply appended, so a name with a slash in it points into a subfolder, which one
    // test uses to reach a folder that does not exist.
    std::string path(const std::string& name) { return session.programFolder() + "/" + name; }

    // Binary mode keeps line ends as they are on disk, so comparisons are byte for byte. A file
    // that cannot be opened also gives an empty string, so an empty result alone does not prove
    // that the file exists.
    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void writeText(const std::string& file, const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a reader opens it. Earlier contents are replaced.
        std::ofstream(file, std::ios::binary) << text;
    }

    // The texts of all boxes shown so far.
    std::vector<std::string> boxes() const {
        std::vector<std::string> texts;
        for (const auto& event : session.events(platform::headless::Event::Kind::Box)) {
            texts.push_back(event.text);
        }
        return texts;
    }

    // [[1, 2, 3], [4, 5, 6]] as a 1-based float matrix.
    static float** smallMatrix() {
        // The caller owns the matrix and must free it with the bounds 1, 2, 1, 3.
        float** m = matrix(1, 2, 1, 3);
        for (int i = 1; i <= 2; ++i) {
            for (int j = 1; j <= 3; ++j) {
                // Row 2, column 1 gives 3 * 1 + 1 = 4, so the values run on from one row to the
                // next.
                m[i][j] = static_cast<float>(3 * (i - 1) + j);
            }
        }
        return m;
    }

    platform::headless::Session session;
};

// Used both as the expected output of the writer and as input for the readers, so the two sides
// are held to one format: a tab before each value, six decimals, and a newline after each row.
const char* const kSmallMatrixText =
    "\t1.000000\t2.000000\t3.000000\n\t4.000000\t5.000000\t6.000000\n";

TEST_F(MatrixFileTest, WritesEveryValueAfterATab) {
    float** m = smallMatrix();
    const std::string file = path("small.dat");
    EXPECT_TRUE(WriteMatrixFile(m, 1, 2, 1, 3, file.c_str()));
    EXPECT_EQ(contents(file), kSmallMatrixText);
    free_matrix(m, 1, 2, 1, 3);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MatrixFileTest, WritesOnlyTheBlockOfADoubleMatrix) {
    double** m = dmatrix(0, 3, 0, 3);
    for (int i = 0; i <= 3; ++i) {
        for (int j = 0; j <= 3; ++j) {
            // The value names its cell: m[2][1] is 21.25. A wrong offset in either direction
            // therefore shows up in the text, and the quarter is exact in binary.
            m[i][j] = 10.0 * i + j + 0.25;
        }
    }
    const std::string file = path("block.dat");
    EXPECT_TRUE(WriteDMatrixFile(m, 2, 3, 1, 2, file.c_str()));
    EXPECT_EQ(contents(file), "\t21.250000\t22.250000\n\t31.250000\t32.250000\n");
    free_dmatrix(m, 0, 3, 0, 3);
}

TEST_F(MatrixFileTest, ABlockWithoutColumnsWritesNoLines) {
    float** m = smallMatrix();
    const std::string file = path("empty.dat");
    // The old text makes sure that the writer really truncates the file, even though it has
    // nothing to put in it.
    writeText(file, "old contents\n");
    // Columns 3 to 1 are an empty range because the low bound is above the high one. That counts
    // as success, and not even bare newlines are written for the two rows.
    EXPECT_TRUE(WriteMatrixFile(m, 1, 2, 3, 1, file.c_str()));
    EXPECT_EQ(contents(file), "");
    free_matrix(m, 1, 2, 1, 3);
}

TEST_F(MatrixFileTest, AWriterThatCannotOpenItsFileSaysSo) {
    float** m = smallMatrix();
    const std::string file = path("no such folder/small.dat");
    EXPECT_FALSE(WriteMatrixFile(m, 1, 2, 1, 3, file.c_str()));
    EXPECT_EQ(boxes(), std::vector<std::string>{"\n\aAttention: could not open " + file +
                                                "\nNo such file or directory"});
    free_matrix(m, 1, 2, 1, 3);
}

TEST_F(MatrixFileTest, RoundTripByRowsAndByColumns) {
    float** m = matrix(1, 3, 1, 2);
    // The values fit the six decimals of the format: -0.000001 uses the last one, and 99999.875
    // needs 20 significant bits, which a float holds exactly.
    const float values[3][2] = {{-1.5f, 0.125f}, {1234.5f, -0.000001f}, {0.0f, 99999.875f}};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 2; ++j) {
            m[i][j] = values[i - 1][j - 1];
        }
    }
    const std::string file = path("round.dat");
    ASSERT_TRUE(WriteMatrixFile(m, 1, 3, 1, 2, file.c_str()));
    free_matrix(m, 1, 3, 1, 2);

    // Starting from -1 shows that the reader stores the count itself.
    int rows = -1;
    float** byRow = ReadMatrixFile(file.c_str(), 2, &rows);
    ASSERT_NE(byRow, nullptr);
    ASSERT_EQ(rows, 3);
    int columnRows = -1;
    float** byColumn = ReadMatrixFileColumns(file.c_str(), 2, &columnRows);
    ASSERT_NE(byColumn, nullptr);
    ASSERT_EQ(columnRows, 3);
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 2; ++j) {
            EXPECT_FLOAT_EQ(byRow[i][j], values[i - 1][j - 1]) << i << "," << j;
            // The column reader indexes by column first, so the same value sits at [j][i].
            EXPECT_FLOAT_EQ(byColumn[j][i], values[i - 1][j - 1]) << i << "," << j;
        }
    }
    free_matrix(byRow, 1, 3, 1, 2);
    free_matrix(byColumn, 1, 2, 1, 3);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(MatrixFileTest, ColumnReaderTransposes) {
    const std::string file = path("small.dat");
    writeText(file, kSmallMatrixText);
    int rows = 0;
    float** m = ReadMatrixFileColumns(file.c_str(), 3, &rows);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(rows, 2);
    // The 2 stands in row 1, column 2 of the file and lands at m[2][1].
    EXPECT_EQ(m[2][1], 2);
    EXPECT_EQ(m[1][2], 4);
    EXPECT_EQ(m[3][2], 6);
    free_matrix(m, 1, 3, 1, 2);
}

TEST_F(MatrixFileTest, ToleratesOtherSpacingTrailingTextAndCrLf) {
    const std::string file = path("loose.dat");
    // Row 1 takes 1 and 2 and drops the comment, row 2 takes 3 and 4 and drops 5 and 6, and the
    // last row counts although no newline ends it.
    writeText(file, "  1   2 comment\r\n3\t4 5 6\r\n7 8");
    int rows = 0;
    float** m = ReadMatrixFile(file.c_str(), 2, &rows);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(rows, 3);
    const float expected[3][2] = {{1, 2}, {3, 4}, {7, 8}};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 2; ++j) {
            EXPECT_EQ(m[i][j], expected[i - 1][j - 1]) << i << "," << j;
        }
    }
    free_matrix(m, 1, 3, 1, 2);
}

// A line far longer than a thousand characters is still one row.
TEST_F(MatrixFileTest, LongLinesAreOneRow) {
    // Each value takes a tab and 11 characters, such as 1001.000000, so a line is 300 * 12 = 3600
    // characters long.
    const int columns = 300;
    float** m = matrix(1, 2, 1, columns);
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= columns; ++j) {
            m[i][j] = static_cast<float>(1000 * i + j);
        }
    }
    const std::string file = path("wide.dat");
    ASSERT_TRUE(WriteMatrixFile(m, 1, 2, 1, columns, file.c_str()));
    free_matrix(m, 1, 2, 1, columns);
    int rows = 0;
    float** read = ReadMatrixFile(file.c_str(), columns, &rows);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(rows, 2);
    // The last value of row 1 is 1300 and the first of row 2 is 2001, so a line cut into pieces
    // would shift one of them or change the row count.
    EXPECT_EQ(read[1][columns], 1000 + columns);
    EXPECT_EQ(read[2][1], 2001);
    free_matrix(read, 1, 2, 1, columns);
}

// One malformed text, the column count to ask for, and the reason expected as the last line of the
// box.
struct ReadFailure {
    const char* name;
    const char* text;
    int columns;
    const char* why;
};

// Too many columns take the next line's first value and then run short; an
// empty line between rows is a row without values; text is no number. The
// box says which.
TEST_F(MatrixFileTest, ValuesRunningShortAreReported) {
    // In the first case row 1 takes 1, 2, 3 and then 4 from the next line, which leaves nothing
    // for row 2. In the second, row 2 passes over the empty line and takes 3 and 4, so it is row 3
    // that finds no values.
    const std::vector<ReadFailure> cases = {
        {"too many columns", kSmallMatrixText, 4, "row 2 holds 0 of the 4 numbers of a row"},
        {"empty line between rows", "\t1\t2\n\n\t3\t4\n", 2,
         "row 3 holds 0 of the 2 numbers of a row"},
        {"text instead of a number", "1 2\n3 x\n", 2, "line 2: x is not a number"},
    };
    for (const ReadFailure& c : cases) {
        // The session lives through all cases, so the boxes of the previous case have to go before
        // two new ones are expected.
        session.clearTranscript();
        const std::string file = path("bad.dat");
        writeText(file, c.text);
        for (const bool byColumns : {false, true}) {
            int rows = -1;
            float** m = byColumns ? ReadMatrixFileColumns(file.c_str(), c.columns, &rows)
                                  : ReadMatrixFile(file.c_str(), c.columns, &rows);
            EXPECT_EQ(m, nullptr) << c.name;
            EXPECT_EQ(rows, 0) << c.name;
        }
        const std::string message = "\n\aAttention: could not read from " + file + "\n" + c.why;
        EXPECT_EQ(boxes(), (std::vector<std::string>{message, message})) << c.name;
    }
}

TEST_F(MatrixFileTest, AMissingFileIsReported) {
    const std::string file = path("missing.dat");
    int rows = -1;
    EXPECT_EQ(ReadMatrixFile(file.c_str(), 2, &rows), nullptr);
    EXPECT_EQ(rows, 0);
    rows = -1;
    EXPECT_EQ(ReadMatrixFileColumns(file.c_str(), 2, &rows), nullptr);
    EXPECT_EQ(rows, 0);
    // Unlike the writer's box, this one ends after the path and carries no system reason.
    const std::string message = "\n\aAttention: could not open " + file;
    EXPECT_EQ(boxes(), (std::vector<std::string>{message, message}));
}

TEST_F(MatrixFileTest, AnEmptyFileHasNoRows) {
    const std::string file = path("nothing.dat");
    writeText(file, "");
    int rows = -1;
    float** m = ReadMatrixFileColumns(file.c_str(), 2, &rows);
    // An empty file is a success with zero rows, not a failure, so the pointer is valid and must
    // still be freed, here with the empty row range 1 to 0.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(rows, 0);
    free_matrix(m, 1, 2, 1, 0);
    EXPECT_TRUE(boxes().empty());
}

}  // namespace

/*
 * Checks that RecordTable's LoadFromFile and SaveToFile follow a fixed binary layout, using
 * fixture files and byte strings built by TableBytes. A load replaces the rows, drops the focus
 * and reports once to the listener. A read error keeps whatever was read and still closes the
 * update. Damaged counts, header sizes and nesting depths must end in a read error under a capped
 * address space. Saving is checked for cell truncation, byte fidelity, open and create errors,
 * replacement without leftover temp files, permissions, umask and symlinks, with the
 * resource-limited saves run in a child process.
 */
#include "table/table_file.h"

#include "support/temp_dir.h"
#include "table/record_table.h"
#include "table_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantle {
namespace {

using testing::Fixture;
using testing::TableBytes;
using testing::TempDir;

// Every field of a row and its subtree, so one comparison checks it all.
std::string Describe(const RecordRow& row) {
    // Output has the form {image,selected,state,tag,[<cell>...],[children]}, so a default row with
    // no cells reads {0,-1,-1,0,[],[]}.
    std::string s = "{" + std::to_string(row.imageIndex) + "," + std::to_string(row.selectedIndex) + "," +
                    std::to_string(row.stateIndex) + "," + std::to_string(row.tag) + ",[";
    for (const std::string& cell : row.cells)
        s += "<" + cell + ">";
    s += "],[";
    for (const RecordRow& child : row.children)
        s += Describe(child);
    return s + "]}";
}

std::vector<std::string> DescribeRows(const RecordTable& table) {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < table.Count(); ++i)
        rows.push_back(Describe(*table.Row(i)));
    return rows;
}

// Sorted names of a folder's entries, used to show that a save leaves no extra files behind.
std::vector<std::string> FolderEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class TableFileTest : public ::testing::Test {
protected:
    // Loads bytes written to a file of their own; returns the error text, or "" when it loaded.
    std::string LoadBytes(const std::string& bytes) {
        // Every load writes to the same in.dat, replacing the previous bytes; the table keeps
        // whatever LoadFromFile left in it.
        const std::string path = dir.File("in.dat");
        TempDir::Write(path, bytes);
        try {
            table.LoadFromFile(path);
        } catch (const EReadError& e) {
            // Only EReadError is turned into text; any other exception propagates and fails the
            // test.
            return e.what();
        }
        return "";
    }

    std::string SavedBytes(const RecordTable& t) {
        const std::string path = dir.File("out.dat");
        t.SaveToFile(path);
        return TempDir::Read(path);
    }

    TempDir dir;
    RecordTable table;
};

TEST_F(TableFileTest, OneRowExampleBothWays) {
    table.LoadFromFile(Fixture("one_row_abc_and_empty.dat"));
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(Describe(*table.Row(0)), "{0,-1,-1,0,[<abc><>],[]}");

    RecordTable built;
    RecordRow* row = built.AddRow();
    row->SetValue(0, "abc");
    row->SetValue(1, "");
    const std::string expected = TempDir::Read(Fixture("one_row_abc_and_empty.dat"));
    // 37 bytes: 4 for the row count, 4 for the header size, 24 header bytes, then two cells of one
    // length byte plus text, 1+3 and 1+0.
    ASSERT_EQ(expected.size(), 37u);
    EXPECT_EQ(SavedBytes(built), expected);
}

TEST_F(TableFileTest, EmptyTableBothWays) {
    table.AddRow();
    // The row added beforehand must be gone after the load, and an empty table saves as nothing
    // but a zero row count.
    table.LoadFromFile(Fixture("empty_table.dat"));
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(SavedBytes(RecordTable()), std::string(4, '\0'));
}

TEST_F(TableFileTest, SaveAndLoadKeepEveryField) {
    RecordTable original;
    RecordRow* a = original.AddRow();
    // Extreme int32 values and tags with the top bit set show that each field keeps its sign and
    // full width through a save and load.
    a->imageIndex = INT32_MIN;
    a->selectedIndex = INT32_MAX;
    a->stateIndex = 0;
    a->tag = 0xFFFFFFFFu;
    a->SetValue(0, "");
    a->SetValue(1, "middle");
    a->SetValue(3, "");  // empty cells in the middle and at the end are kept
    RecordRow* b = original.AddRow();
    b->imageIndex = 3;
    b->tag = 0x80000000u;
    b->children.resize(2);
    b->children[0].SetValue(0, "child");
    b->children[0].stateIndex = 12;
    b->children[1].children.resize(1);
    b->children[1].children[0].SetValue(2, "grandchild");
    b->children[1].children[0].selectedIndex = -7;
    original.AddRow();  // all defaults, no cells

    const std::string bytes = SavedBytes(original);
    table.LoadFromFile(dir.File("out.dat"));
    EXPECT_EQ(DescribeRows(table), DescribeRows(original));
    EXPECT_EQ(table.Row(0)->cells.size(), 4u);
    // Saving the loaded table must reproduce the first file byte for byte.
    EXPECT_EQ(SavedBytes(table), bytes);
}

TEST_F(TableFileTest, LargerHeaderBlockAndTrailingBytesAreSkipped) {
    // A header size above 24 means extra bytes follow the 24 known ones and must be skipped; bytes
    // after the last row must not cause an error.
    table.LoadFromFile(Fixture("header_size_28_trailing_bytes.dat"));
    EXPECT_EQ(DescribeRows(table),
              (std::vector<std::string>{"{5,-1,-1,0,[<x>],[]}", "{6,-1,-1,0,[<y>],[]}"}));
}

TEST_F(TableFileTest, CutInsideThirdRowKeepsWhatWasRead) {
    // The file ends inside the third row. The two whole rows stay, and so does the part of the
    // third row read before the cut.
    try {
        table.LoadFromFile(Fixture("cut_inside_third_row.dat"));
        FAIL() << "a cut file loaded";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    EXPECT_EQ(DescribeRows(table),
              (std::vector<std::string>{"{1,-1,-1,0,[<one>],[]}", "{2,-1,-1,2,[<two><2>],[]}",
                                        "{7,8,9,99,[<first>],[]}"}));
}

TEST_F(TableFileTest, CutHeaderLeavesTheRowsDefaults) {
    // One row with header size 28 and no cells or children: 4+4+24+4 = 36 bytes.
    const std::string whole = TableBytes().Int(1).Header(4, 5, 6, 7, 0, 0, 28).Str();
    // From 5 bytes on, the row count is whole. Every cut, even one inside the filler, must fail
    // and leave the one row with its default fields.
    for (std::size_t cut = 5; cut < whole.size(); ++cut) {
        EXPECT_EQ(LoadBytes(whole.substr(0, cut)), "Stream read error") << cut;
        ASSERT_EQ(table.Count(), 1) << cut;
        EXPECT_EQ(Describe(*table.Row(0)), "{0,-1,-1,0,[],[]}") << cut;
    }
    EXPECT_EQ(LoadBytes(whole), "");
    EXPECT_EQ(Describe(*table.Row(0)), "{4,5,6,7,[],[]}");
}

TEST_F(TableFileTest, LongCellsAreCutTo255BytesInTheFile) {
    RecordTable original;
    RecordRow* row = original.AddRow();
    const std::string long300(300, 'L');
    const std::string exact255(255, 'E');
    row->SetValue(0, long300);
    row->SetValue(1, exact255);
    const std::string bytes = SavedBytes(original);
    // 4 bytes for the row count, 28 for the header size field and header, then two cells of 1
    // length byte plus 255 text bytes, so byte 32 is the first cell's length.
    EXPECT_EQ(bytes.size(), 4u + 28u + 2u * 256u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[32]), 255);
    EXPECT_EQ(row->Value(0), long300);  // saving never shortens the cell in memory

    table.LoadFromFile(dir.File("out.dat"));
    EXPECT_EQ(table.Row(0)->Value(0), long300.substr(0, 255));
    EXPECT_EQ(table.Row(0)->Value(1), exact255);
}

TEST_F(TableFileTest, RowWrittenOnlyAtColumn9KeepsTenCells) {
    RecordTable original;
    // Only cell 9 is set, so the row holds ten cells and the file must keep all ten, nine of them
    // empty.
    original.SetValue(original.AddRow(), 9, "tenth");
    SavedBytes(original);
    table.LoadFromFile(dir.File("out.dat"));
    RecordRow* row = table.Row(0);
    ASSERT_EQ(row->cells.size(), 10u);
    EXPECT_EQ(row->Value(9), "tenth");
    EXPECT_EQ(row->Value(0), "");
    EXPECT_EQ(row->Value(12), "");
    EXPECT_EQ(row->cells.size(), 10u);
}

TEST_F(TableFileTest, EveryByteValueSurvives) {
    RecordTable original;
    RecordRow* row = original.AddRow();
    std::string all;
    for (int b = 0; b < 256; ++b) {
        // Cells 0 to 255 each hold one byte value, zero included; cells 256 and 257 hold 255-byte
        // runs that start at byte 0 and byte 1.
        row->SetValue(b, std::string(1, static_cast<char>(b)));
        all += static_cast<char>(b);
    }
    row->SetValue(256, all.substr(0, 255));
    row->SetValue(257, all.substr(1));
    SavedBytes(original);
    table.LoadFromFile(dir.File("out.dat"));
    EXPECT_EQ(table.Row(0)->cells, row->cells);
}

TEST_F(TableFileTest, LoadingReplacesRowsAndFocusAndTellsTheListenerOnce) {
    struct Listener : TableListener {
        void TableChanged() override { ++changes; }
        void FocusChanged() override { ++focus; }
        int changes = 0;
        int focus = 0;
    } listener;
    // Each case starts from two old rows with the first one focused. The listener is attached only
    // after that setup, so the counts cover the load alone.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"one_row_abc_and_empty.dat", {"{0,-1,-1,0,[<abc><>],[]}"}},
        {"empty_table.dat", {}},
    };
    for (const auto& [fixture, rows] : cases) {
        table.SetListener(nullptr);
        table.Clear();
        table.AddRow()->SetValue(0, "old");
        table.AddRow();
        table.SetFocusedRow(table.Row(0));
        table.SetListener(&listener);
        listener.changes = listener.focus = 0;

        table.LoadFromFile(Fixture(fixture));
        EXPECT_EQ(table.FocusedRow(), nullptr) << fixture;
        EXPECT_EQ(DescribeRows(table), rows) << fixture;
        EXPECT_EQ(listener.changes, 1) << fixture;
        EXPECT_EQ(listener.focus, 1) << fixture;
    }
}

TEST_F(TableFileTest, ReadErrorStillEndsTheUpdate) {
    struct Listener : TableListener {
        void TableChanged() override { ++changes; }
        int changes = 0;
    } listener;
    table.SetListener(&listener);
    // A row count of 1 with nothing after it fails the read, yet the failed load still sends one
    // table event.
    EXPECT_EQ(LoadBytes(TableBytes().Int(1).Str()), "Stream read error");
    EXPECT_EQ(listener.changes, 1);
    // Had the update stayed open, this AddRow would be held back and the count would stay at 1.
    table.AddRow();  // no update left open
    EXPECT_EQ(listener.changes, 2);
}

// rows holds the Describe text expected after the load, whether or not the load failed.
struct DamagedCase {
    const char* name;
    std::string bytes;
    const char* error;  // "" when the file loads
    std::vector<std::string> rows;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

// Caps this process's address space near its present size, so that allocating by a count taken
// from a damaged file throws std::bad_alloc instead of quietly succeeding on a roomy machine.
class AddressSpaceCap {
public:
    // The first field of /proc/self/statm is the program's size in pages. The soft limit becomes
    // that many bytes plus headroom, never above the hard limit.
    explicit AddressSpaceCap(rlim_t headroom) {
        ::getrlimit(RLIMIT_AS, &m_saved);
        std::ifstream statm("/proc/self/statm");
        rlim_t pages = 0;
        statm >> pages;
        rlimit capped = m_saved;
        capped.rlim_cur = std::min<rlim_t>(m_saved.rlim_max,
                                           pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + headroom);
        ::setrlimit(RLIMIT_AS, &capped);
    }
    // Puts back the saved limits so later tests allocate normally.
    ~AddressSpaceCap() { ::setrlimit(RLIMIT_AS, &m_saved); }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

private:
    rlimit m_saved{};
};

class DamagedFileTest : public TableFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFileTest, FailsCleanlyOrReadsNothing) {
    const DamagedCase& c = GetParam();
    std::string error;
    {
        // 256 MiB of headroom leaves room for a normal load but not for allocations sized by
        // counts near INT32_MAX.
        AddressSpaceCap cap(256u << 20);
        // The cap is lifted at the end of this block, before the expectations run.
        error = LoadBytes(c.bytes);
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(DescribeRows(table), c.rows);
}

// One top-level row followed by a chain of rows that each hold one child, down to the given depth;
// level i has image index i.
TableBytes Nested(int levels) {
    TableBytes b;
    b.Int(1);
    for (int i = 1; i <= levels; ++i)
        b.Header(i, -1, -1, 0, i < levels ? 1 : 0, 0);
    return b;
}

// innermost goes into the children list of the deepest level.
std::string NestedDescription(int levels, const std::string& innermost = "") {
    // Opens one {i,-1,-1,0,[],[ per level and closes them all after the innermost text, which
    // matches Describe's output for the chain that Nested builds.
    std::string s;
    for (int i = 1; i <= levels; ++i)
        s += "{" + std::to_string(i) + ",-1,-1,0,[],[";
    s += innermost;
    for (int i = 1; i <= levels; ++i)
        s += "]}";
    return s;
}

// Counts near INT32_MAX must fail at the end of the data, keeping what was read. Header sizes
// below 24 or beyond the file fail with the row left at defaults. Negative row, cell and child
// counts load as zero. Sixty-four nesting levels load, while a 65th fails with its row left at
// defaults.
INSTANTIATE_TEST_SUITE_P(
    Counts, DamagedFileTest,
    ::testing::Values(
        DamagedCase{"huge_row_count_in_16_bytes",
                    TableBytes().Int(INT32_MAX).Int(24).Int(1).Int(2).Str(),
                    "Stream read error",
                    {"{0,-1,-1,0,[],[]}"}},
        DamagedCase{"huge_cell_count",
                    TableBytes().Int(1).Header(1, 2, 3, 4, 0, INT32_MAX).Cell("a").Cell("b").Str(),
                    "Stream read error",
                    {"{1,2,3,4,[<a><b>],[]}"}},
        DamagedCase{"huge_child_count",
                    TableBytes().Int(1).Header(1, 2, 3, 4, INT32_MAX, 0).Str(),
                    "Stream read error",
                    {"{1,2,3,4,[],[{0,-1,-1,0,[],[]}]}"}},
        DamagedCase{"huge_header_size",
                    TableBytes().Int(1).Int(INT32_MAX).Fields(1, 2, 3, 4, 0, 0).Str(),
                    "Stream read error",
                    {"{0,-1,-1,0,[],[]}"}},
        DamagedCase{"header_size_23",
                    TableBytes().Int(1).Int(23).Fields(1, 2, 3, 4, 0, 0).Int(0).Str(),
                    "Stream read error",
                    {"{0,-1,-1,0,[],[]}"}},
        DamagedCase{"header_size_negative",
                    TableBytes().Int(1).Int(-24).Raw(std::string(40, '\0')).Str(),
                    "Stream read error",
                    {"{0,-1,-1,0,[],[]}"}},
        DamagedCase{"cell_longer_than_the_rest",
                    TableBytes()
                        .Int(1)
                        .Header(0, -1, -1, 0, 0, 2)
                        .Cell("ok")
                        .Raw("\x09"
                             "abc")
                        .Str(),
                    "Stream read error",
                    {"{0,-1,-1,0,[<ok>],[]}"}},
        DamagedCase{"negative_row_count", TableBytes().Int(-5).Header(1, 2, 3, 4, 0, 0).Str(), "", {}},
        DamagedCase{"negative_cell_and_child_counts",
                    TableBytes().Int(2).Header(1, 2, 3, 4, -1, -3).Header(5, 6, 7, 8, 0, 1).Cell("z").Str(),
                    "",
                    {"{1,2,3,4,[],[]}", "{5,6,7,8,[<z>],[]}"}},
        DamagedCase{"nesting_64_levels", Nested(64).Str(), "", {NestedDescription(64)}},
        DamagedCase{"nesting_65_levels",
                    Nested(65).Str(),
                    "Stream read error",
                    {NestedDescription(64, "{0,-1,-1,0,[],[]}")}}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(TableFileTest, OpenErrorNamesThePathAndKeepsTheTable) {
    table.AddRow()->SetValue(0, "kept");
    const std::string missing = dir.File("no such file.dat");
    // A missing file and a folder path must both raise EFOpenError naming the path, and both must
    // leave the existing row as it was.
    for (const std::string& path : {missing, dir.Path()}) {
        try {
            table.LoadFromFile(path);
            FAIL() << path;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + path);
        }
        ASSERT_EQ(table.Count(), 1);
        EXPECT_EQ(table.Row(0)->Value(0), "kept");
    }
}

TEST_F(TableFileTest, CreateErrorNamesThePath) {
    // The parent folder does not exist, so the file cannot be created.
    const std::string path = dir.File("missing folder/t.dat");
    table.AddRow();
    try {
        table.SaveToFile(path);
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path);
    }
}

// Saving over a target that is a non-empty folder gets as far as the rename, which fails even for root.
TEST_F(TableFileTest, FailedRenameLeavesNoTempFile) {
    const std::string target = dir.File("target");
    std::filesystem::create_directory(target);
    TempDir::Write(target + "/inside", "x");
    table.AddRow()->SetValue(0, "new");
    try {
        table.SaveToFile(target);
        FAIL();
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
    // Only the target folder remains: no temp file from the save is left, and the folder's
    // contents are unchanged.
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"target"});
    EXPECT_EQ(TempDir::Read(target + "/inside"), "x");
}

// The checks run in a child process, because they lower its resource limits; root is bound by those too.
class FailingSaveTest : public TableFileTest {
protected:
    // Starts from an existing file with mode 0640 and a table of 2000 rows with 200-byte cells,
    // large enough that a 1000-byte size limit stops the save part way through.
    void SetUp() override {
        path = dir.File("table.dat");
        TempDir::Write(path, TempDir::Read(Fixture("cut_inside_third_row.dat")));
        ::chmod(path.c_str(), 0640);
        before = TempDir::Read(path);
        for (int i = 0; i < 2000; ++i)
            table.AddRow()->SetValue(0, std::string(200, 'n'));
    }

    // The old file must keep its bytes, and no temp file may remain beside it.
    void ExpectOldFileUntouched() {
        EXPECT_EQ(TempDir::Read(path), before);
        EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"table.dat"});
    }

    std::string path;
    std::string before;
};

// Run in the child process of EXPECT_EXIT: exits 0 when the save failed with the expected error.
template <typename Error>
[[noreturn]] void SaveExpectingError(const RecordTable& table, const std::string& path,
                                     const std::string& text) {
    try {
        table.SaveToFile(path);
    } catch (const Error& e) {
        // Exit codes tell the parent what happened: 0 for the expected error and text, 3 for the
        // right type with other text, 4 for another exception, 5 for no exception.
        std::_Exit(e.what() == text ? 0 : 3);
    } catch (...) {
        std::_Exit(4);
    }
    std::_Exit(5);
}

[[noreturn]] void SaveWithFileSizeLimit(const RecordTable& table, const std::string& path) {
    // Past the size limit a write raises SIGXFSZ, which would kill the child. With the signal
    // ignored, the write fails instead and the save must report it.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};  // the table needs ~400 KiB
    ::setrlimit(RLIMIT_FSIZE, &limit);
    SaveExpectingError<EWriteError>(table, path, "Stream write error");
}

[[noreturn]] void SaveWithoutFreeDescriptors(const RecordTable& table, const std::string& path) {
    // dup returns the lowest free descriptor. Closing it again and setting the limit to that
    // number leaves no descriptor free, so the temp file cannot be created.
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
    ::setrlimit(RLIMIT_NOFILE, &limit);
    SaveExpectingError<EFCreateError>(table, path, "Cannot create file " + path);
}

TEST_F(FailingSaveTest, WriteFailureKeepsTheOldFile) {
    // EXPECT_EXIT runs the save in a child process, so the lowered limit never reaches this
    // process; the file checks then run in the parent.
    EXPECT_EXIT(SaveWithFileSizeLimit(table, path), ::testing::ExitedWithCode(0), "");
    ExpectOldFileUntouched();
}

TEST_F(FailingSaveTest, TempFileThatCannotBeCreatedKeepsTheOldFile) {
    EXPECT_EXIT(SaveWithoutFreeDescriptors(table, path), ::testing::ExitedWithCode(0), "");
    ExpectOldFileUntouched();
}

TEST_F(TableFileTest, SaveReplacesTheFileAndKeepsItsPermissions) {
    const std::string path = dir.File("t.dat");
    TempDir::Write(path, "old contents that are longer than the new ones");
    ::chmod(path.c_str(), 0640);
    table.AddRow()->SetValue(0, "abc");
    table.Row(0)->SetValue(1, "");
    // The create mode applies only to new files, so the existing file keeps 0640; its longer old
    // contents must not linger past the new bytes.
    table.SaveToFile(path, 0666);
    EXPECT_EQ(TempDir::Read(path), TempDir::Read(Fixture("one_row_abc_and_empty.dat")));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"t.dat"});
}

TEST_F(TableFileTest, NewFileGetsCreateModeLessUmask) {
    struct Case {
        unsigned createMode;
        mode_t umask;
        mode_t expected;
    };
    // The expected mode is createMode with the umask bits cleared: 0666 with umask 027 gives 0640.
    const Case cases[] = {{0600, 022, 0600}, {0666, 022, 0644}, {0666, 027, 0640}, {0644, 0, 0644}};
    for (const Case& c : cases) {
        // umask is process-wide, so it is restored right after each save, before an ASSERT can
        // return early.
        const mode_t saved = ::umask(c.umask);
        const std::string path = dir.File("new" + std::to_string(c.createMode) + std::to_string(c.umask));
        table.SaveToFile(path, c.createMode);
        ::umask(saved);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.expected) << std::oct << c.createMode << " " << c.umask;
    }
}

TEST_F(TableFileTest, SavingThroughASymlinkReplacesItsTarget) {
    std::filesystem::create_directory(dir.File("real"));
    const std::string real = dir.File("real/t.dat");
    TempDir::Write(real, "old");
    ::chmod(real.c_str(), 0600);
    const std::string link = dir.File("link.dat");
    std::filesystem::create_symlink("real/t.dat", link);  // relative to the link's folder
    const std::string dangling = dir.File("dangling.dat");
    // A symlink whose target does not exist yet; saving through it must create real/new.dat.
    std::filesystem::create_symlink(dir.File("real/new.dat"), dangling);

    table.AddRow()->SetValue(0, "abc");
    table.Row(0)->SetValue(1, "");
    table.SaveToFile(link);
    table.SaveToFile(dangling);

    const std::string expected = TempDir::Read(Fixture("one_row_abc_and_empty.dat"));
    // Both links stay links, their targets get the new bytes, the existing target keeps mode 0600,
    // and real holds no leftover temp file.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(TempDir::Read(real), expected);
    EXPECT_EQ(TempDir::Read(dir.File("real/new.dat")), expected);
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(FolderEntries(dir.File("real")), (std::vector<std::string>{"new.dat", "t.dat"}));
}

}  // namespace
}  // namespace vantle

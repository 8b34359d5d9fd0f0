// The definition libraries: folder loading, saving, names, the catalogue, export and import.
#include "core/GlobalVar.h"
#include "core/MessageBox.h"
#include "core/Seam.h"
#include "core/ZipArchive.h"
#include "platform/IniFile.h"
#include "script/BuiltinCatalogue.h"
#include "script/DefinitionPackage.h"
#include "platform/ProgramHome.h"
#include "script/ScriptValidator.h"
#include "script/SignalList.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace korvane;
using namespace korvane::test;
namespace fs = std::filesystem;

namespace {

// Two ids that IsGeneratedIndicatorId accepts, differing only in their last group, so tests can
// give definitions clashing or distinct ids.
const std::string IdA = "{0B1C2D3E-0000-4000-8000-00000000000A}{I0000000000000001}";
const std::string IdB = "{0B1C2D3E-0000-4000-8000-00000000000A}{I0000000000000002}";

// Builds a definition document with one output "a". The script text uses a bare \n, which loading
// turns into \r\n. The default root and save version are the ones the loader accepts; the tests
// pass other values to get documents it skips.
std::string DefinitionXml(const std::string& id, const std::string& name,
                          const std::string& root = "KOIndictor", const std::string& version = "20030206") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + " ID=\"" + id + "\" SaveVersion=\"" +
           version + "\"><Indicator ID=\"" + id + "\" ShortName=\"" + name +
           "\" TickCompatible=\"True\" SignalValueType=\"3\" Standard=\"0\"><SigName><TXT>" + name +
           "</TXT></SigName><ScriptText><TXT>a := C;\nb := O;</TXT></ScriptText>"
           "<OUTpointList><OUTpoint VarName=\"a\" PointColors=\"255\" PointStyle=\"0\" PointWidth=\"1\">"
           "<Name><TXT>A</TXT></Name></OUTpoint></OUTpointList></Indicator></" +
           root + ">";
}

// Writes the XML as the single member of a zip encrypted under the given password in a fresh
// temporary folder. It returns the file's bytes, so a test can place the package under any name or
// put it in a memory archive.
std::string PackageBytes(const std::string& xml, const std::string& password = PackagePassword()) {
    const std::string path = MakeTempDir() + "p.zip";
    EXPECT_TRUE(WriteSingleMemberZip(path, PackageMemberName, xml, password));
    return ReadFile(path);
}

// The document inside a package file.
pugi::xml_document ReadPackageFile(const std::string& path) {
    pugi::xml_document doc;
    ReadPackage(ReadFile(path), doc);
    return doc;
}

// Sets both SigName and ShortName to the name. The id defaults to empty, which SaveSignal replaces
// with a generated id.
std::unique_ptr<TSignal> Named(const std::string& name, const std::string& id = {}) {
    auto s = TSignal::CreateUser();
    s->SigName = name;
    s->ShortName = name;
    s->ID = id;
    return s;
}

// An environment archive in memory.
struct TMapArchive : IZipMemberReader {
    std::map<std::string, std::string> members;
    bool ExtractMember(const std::string& member, std::string& data) override {
        const auto it = members.find(member);
        if (it == members.end())
            return false;
        data = it->second;
        return true;
    }
};

// Records only which definitions are reloaded on charts. It ignores every other notification and
// reports no definition as being on a chart.
struct TRecordingCharts : ISignalChartNotifier {
    std::vector<std::string> reloaded;
    void ReloadSignalOnCharts(TSignal& definition) override { reloaded.push_back(definition.SigName); }
    void RemoveSignalFromCharts(TSignal&) override {}
    bool IsSignalOnCharts(const TSignal&) const override { return false; }
    void RebuildStudyMenus() override {}
    void ApplySignalPropertiesOnCharts(TSignal&) override {}
    void NotifyTradingSystemOnCharts(bool, const std::vector<std::string>&, TTradingSystemChange,
                                     const std::string&) override {}
    void UpdateTradingSystemOnCharts(const std::string&) override {}
};

// Message boxes are collected in boxes instead of shown, so tests can assert on error texts or on
// their absence. The scripts folder is created before each test.
class Library : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltinFunctions();
        SetMessageBoxHandler(
            [this](const std::string& text, const std::string&, TMsgDlgType) { boxes.push_back(text); });
        fs::create_directories(folder);
    }
    TSignalList list{1};
    std::string folder = IndicatorScriptsFolder();
    std::vector<std::string> boxes;
};

} // namespace

TEST_F(Library, PlainAndPackagedFilesLoadAlikeAndForeignDocumentsAreSkipped) {
    WriteFile(folder + "Plain.zeded", DefinitionXml(IdA, "Plain"));
    WriteFile(folder + "Packed.zeded", PackageBytes(DefinitionXml(IdB, "Packed")));
    WriteFile(folder + "System.zeded", DefinitionXml(IdA, "System", "KOTradingSystem"));
    WriteFile(folder + "Old.zeded", DefinitionXml(IdA, "Old", "KOIndictor", "20030205"));
    WriteFile(folder + "Broken.zeded", "PK\x03\x04 not really");
    WriteFile(folder + "Wrong.zeded", PackageBytes(DefinitionXml(IdA, "Wrong"), "another password"));
    // Of the six files, only the plain and the packaged definition load. The trading-system root,
    // the older save version, the broken zip and the wrong password are each skipped without a
    // message box.
    list.LoadFolder(folder, 1);

    ASSERT_EQ(list.Count(), 2);
    // Here the items come in file-name order, Packed before Plain. FileName is the file name
    // without its extension.
    TSignal& packed = list.GetItem(0);
    TSignal& plain = list.GetItem(1);
    EXPECT_EQ(packed.SigName, "Packed");
    EXPECT_EQ(packed.FileName, "Packed");
    EXPECT_EQ(packed.Folder, folder);
    EXPECT_EQ(packed.ID, IdB);
    // The same content either way.
    EXPECT_EQ(plain.ScriptText, "a := C;\r\nb := O;");
    EXPECT_EQ(packed.ScriptText, plain.ScriptText);
    EXPECT_EQ(packed.SignalValueType, plain.SignalValueType);
    EXPECT_EQ(packed.GetOutputVarName(0), plain.GetOutputVarName(0));
    EXPECT_EQ(packed.OwnerList, &list);
    // Loading also registers each definition as a user function of the list.
    EXPECT_NE(list.UserFunctions().FindUserFunction(plain), nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Library, TwoFilesWithOneIdBothLoadAndTheSecondGetsAFreshId) {
    WriteFile(folder + "One.zeded", DefinitionXml(IdA, "One"));
    WriteFile(folder + "Two.zeded", DefinitionXml(IdA, "Two"));
    // The second argument is stored as each definition's FolderKind.
    list.LoadFolder(folder, 0);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(0).ID, IdA);
    // Both files share IdA. The first keeps it, and the second is given a fresh generated id
    // instead of being dropped.
    EXPECT_NE(list.GetItem(1).ID, IdA);
    EXPECT_TRUE(IsGeneratedIndicatorId(list.GetItem(1).ID)) << list.GetItem(1).ID;
    EXPECT_EQ(list.GetItem(1).FolderKind, 0);
    EXPECT_EQ(list.FindByID(IdA), &list.GetItem(0));
    // FindByID compares exactly, so changing one letter to lower case misses.
    std::string lower = IdA;
    lower[1] = 'b';
    EXPECT_EQ(list.FindByID(lower), nullptr);
    int index = 0;
    EXPECT_TRUE(list.FindIndexByName("Two", index));
    EXPECT_EQ(index, 1);
    // FindIndexByName is case-sensitive and sets index to -1 when nothing matches.
    EXPECT_FALSE(list.FindIndexByName("two", index));
    EXPECT_EQ(index, -1);
}

TEST_F(Library, SavingNamesTheFileAfterTheShortNameAndReplacesTheOldFiles) {
    WriteFile(folder + "RSI.zeded", "x");
    WriteFile(folder + "rsi(2).zeded", "x");
    // RSI.zeded and the lower-case rsi(2).zeded already exist, so the save picks RSI(3). It gives
    // the definition a generated id and writes a package whose root carries that id and the save
    // version. The existing RSI.zeded is left untouched.
    TSignal& rsi = list.Add(Named("RSI"));
    rsi.Standard = false;
    list.SaveSignal(rsi);
    EXPECT_EQ(rsi.FileName, "RSI(3)");
    EXPECT_TRUE(IsGeneratedIndicatorId(rsi.ID));
    pugi::xml_document doc = ReadPackageFile(folder + "RSI(3).zeded");
    EXPECT_STREQ(doc.document_element().name(), "KOIndictor");
    EXPECT_EQ(doc.document_element().attribute("ID").value(), rsi.ID);
    EXPECT_STREQ(doc.document_element().attribute("SaveVersion").value(), "20030206");
    EXPECT_EQ(ReadFile(folder + "RSI.zeded"), "x");

    // A definition with a file name: the files of both kinds under that name go.
    WriteFile(folder + "RSI(3).radid", "x");
    rsi.ScriptText = "a := H;";
    list.SaveSignal(rsi);
    EXPECT_FALSE(fs::exists(folder + "RSI(3).radid"));
    TSignal reread;
    reread.LoadFromXML(ReadPackageFile(folder + "RSI(3).zeded").document_element());
    EXPECT_EQ(reread.ScriptText, "a := H;");

    // A short name that is a path stays one file name inside the folder.
    TSignal& escaping = list.Add(Named("../up"));
    escaping.Standard = false;
    list.SaveSignal(escaping);
    EXPECT_EQ(escaping.FileName, "..%2Fup");
    EXPECT_TRUE(fs::exists(folder + "..%2Fup.zeded"));
}

TEST_F(Library, AnIdThatIsNoGeneratedIdNeverNamesAFile) {
    WriteFile(folder + "keep.zeded", "old");
    // The id "../keep" is not a generated id. Neither SaveSignal nor DeleteSignalFile touches
    // keep.zeded, and FileName stays empty.
    TSignal& odd = list.Add(Named("", "../keep"));
    odd.Standard = false;
    list.SaveSignal(odd);
    EXPECT_EQ(ReadFile(folder + "keep.zeded"), "old");
    EXPECT_TRUE(odd.FileName.empty());
    list.DeleteSignalFile(odd);
    EXPECT_EQ(ReadFile(folder + "keep.zeded"), "old");
}

// A trailing numeric "(n)" is raised to the first free number, keeping any space before it, as in
// "MACD (3)". Any other parenthesis gets "(2)" appended. RSI(3) being taken still leaves RSI(2)
// free. Comparison is case-sensitive, so "rsi" does not clash with "RSI".
TEST_F(Library, MakingNamesUnique) {
    const struct {
        std::vector<std::string> others;
        std::string name, expected;
    } cases[] = {
        {{"RSI", "RSI(2)"}, "RSI", "RSI(3)"},
        {{"MACD (2)"}, "MACD (2)", "MACD (3)"},
        {{"Alpha(x)"}, "Alpha(x)", "Alpha(x)(2)"},
        {{"RSI(3)", "RSI"}, "RSI", "RSI(2)"},
        {{"rsi"}, "RSI", "RSI"}, // case counts
        {{"Other"}, "Mine", "Mine"},
    };
    for (const auto& c : cases) {
        TSignalList library(1);
        for (const std::string& other : c.others)
            library.Add(Named(other));
        auto definition = Named(c.name);
        library.MakeNameUnique(*definition);
        EXPECT_EQ(definition->SigName, c.expected) << c.name;
    }
    // The editor's copy of a library definition does not clash with its original.
    TSignalList library(1);
    TSignal& original = library.Add(Named("Band", IdA));
    auto copy = Named("Band");
    // MakeNameUniqueExcept ignores the definition with the given id. MakeNameUnique on a list
    // member does not count that member against itself.
    library.MakeNameUniqueExcept(*copy, IdA);
    EXPECT_EQ(copy->SigName, "Band");
    library.MakeNameUnique(original);
    EXPECT_EQ(original.SigName, "Band");

    // Only some list kinds are accepted: the constructor rejects 3.
    EXPECT_THROW(TSignalList(3), std::invalid_argument);
}

TEST_F(Library, CatalogueEntriesCarryTheSignature) {
    auto mine = Named("MyInd");
    auto period = std::make_unique<TIntegerSP>();
    period->Name = "Period";
    mine->Parameters.Add(std::move(period));
    // This parameter type is shown in the signature as DATA ARRAY.
    auto src = CreateParameterForType(PropertyTypeDescriptors()[4]);
    src->Name = "Src";
    mine->Parameters.Add(std::move(src));
    mine->Outputs->AddOutput("").VarName = "Line1";
    mine->Outputs->AddOutput("").VarName = "Line2";
    mine->Notes = "Two lines";
    list.Add(std::move(mine));
    list.Add(Named("Bare"));
    // The catalogue lists Bare first although it was added second. LongName lists each parameter
    // with its type and, after "=>", the output variables, with no arrow when there are none. The
    // pointer to the category stays valid after FreeSignalLibraries, which empties it.
    list.RegisterUserFunctionsInCatalogue();

    TFuncCategory* users = FunctionCatalogue().GetCategory("User's Indicators");
    ASSERT_NE(users, nullptr);
    ASSERT_EQ(users->Count(), 2);
    EXPECT_EQ(users->Item(0).LongName, "Bare()");
    EXPECT_EQ(users->Item(1).LongName, "MyInd(Period : NUMBER,Src : DATA ARRAY) => Line1,Line2");
    EXPECT_EQ(users->Item(1).Description, "Two lines");
    EXPECT_EQ(users->Item(1).ParamCount, 2);
    FreeSignalLibraries();
    EXPECT_EQ(users->Count(), 0);
}

TEST_F(Library, ExportingAStandardDefinitionWritesAUserCopy) {
    TSignal& standard = list.Add(Named("Std", IdA));
    standard.Standard = true;
    const std::string path = MakeTempDir() + "out/Std.zeded";
    // The exported file is a user copy. Standard is 0, the value type is 254, and a new generated
    // id replaces IdA. The list and the in-memory definition keep their Standard flag, their id
    // and their count.
    list.ExportSignal(standard, path);
    const pugi::xml_document doc = ReadPackageFile(path);
    const pugi::xml_node indicator = doc.document_element().child("Indicator");
    EXPECT_STREQ(indicator.attribute("Standard").value(), "0");
    EXPECT_STREQ(indicator.attribute("SignalValueType").value(), "254");
    EXPECT_NE(indicator.attribute("ID").value(), IdA);
    EXPECT_TRUE(IsGeneratedIndicatorId(indicator.attribute("ID").value()));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(standard.Standard);
    EXPECT_EQ(standard.ID, IdA);

    // The member is encrypted under the package password setting.
    TZipArchiveReader archive;
    // The archive opens without a password, but its member can only be extracted with
    // PackagePassword().
    ASSERT_TRUE(archive.Open(path));
    std::string member;
    EXPECT_FALSE(archive.ExtractMember(PackageMemberName, member));
    ASSERT_TRUE(archive.Open(path, PackagePassword()));
    EXPECT_TRUE(archive.ExtractMember(PackageMemberName, member));
}

TEST_F(Library, ImportingTheSamePackageTwiceKeepsBoth) {
    const std::string source = MakeTempDir() + "Band.zeded";
    WriteFile(source, PackageBytes(DefinitionXml(IdA, "Band")));
    // The first import copies the package unchanged, keeping IdA and the file name Band. The
    // second clashes, so it gets a fresh id and Band(2), and its file is rewritten to carry that
    // id. The original Band.zeded stays byte for byte.
    TSignal* first = list.ImportFromFile(source);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ID, IdA);
    EXPECT_EQ(first->FileName, "Band");
    EXPECT_EQ(ReadFile(folder + "Band.zeded"), ReadFile(source)); // copied unchanged

    TSignal* second = list.ImportFromFile(source);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->ID, IdA);
    EXPECT_EQ(second->FileName, "Band(2)");
    EXPECT_EQ(ReadPackageFile(folder + "Band(2).zeded").document_element().attribute("ID").value(),
              second->ID);
    EXPECT_EQ(ReadFile(folder + "Band.zeded"), ReadFile(source));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Library, ImportFailuresAreReportedAndForeignKindsRefusedSilently) {
    const std::string dir = MakeTempDir();
    // A trading-system package is refused with no message box.
    WriteFile(dir + "System.radid", PackageBytes(DefinitionXml(IdA, "S", "KOTradingSystem")));
    EXPECT_EQ(list.ImportFromFile(dir + "System.radid"), nullptr);
    EXPECT_TRUE(boxes.empty());

    // A wrong password, an unpackaged plain document and a missing file each raise exactly one
    // "Indicator import error." box. Plain documents therefore load from the folder but are
    // refused on import.
    WriteFile(dir + "Locked.zeded", PackageBytes(DefinitionXml(IdA, "L"), "not ours"));
    WriteFile(dir + "Plain.zeded", DefinitionXml(IdA, "P"));
    for (const std::string& bad : {dir + "Locked.zeded", dir + "Plain.zeded", dir + "Missing.zeded"}) {
        boxes.clear();
        EXPECT_EQ(list.ImportFromFile(bad), nullptr) << bad;
        EXPECT_EQ(boxes, std::vector<std::string>{"Indicator import error."}) << bad;
    }
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(Library, TakingOverAnArchiveHonoursTheDuplicateMode) {
    TRecordingCharts charts;
    // Binds the recorder so that the Replace step below can be checked for a single chart reload.
    BindSeam<ISignalChartNotifier>(&charts);
    TSignal& rsi = list.Add(Named("RSI", IdB));
    rsi.FileName = "RSI";
    rsi.Standard = false;
    list.SaveSignal(rsi);
    const std::string before = ReadFile(folder + "RSI.zeded");

    TMapArchive archive;
    archive.members["IndicatorScripts/RSI.zeded"] = PackageBytes(DefinitionXml(IdA, "RSI"));
    archive.members["IndicatorScripts/Time: 5.zeded"] = PackageBytes(DefinitionXml(IdB, "Time: 5"));
    // The archive mixes a member with a path that climbs out of the folder and a trading-system
    // member, which the import must skip.
    archive.members["../../evil.zeded"] = PackageBytes(DefinitionXml(IdA, "Evil"));
    archive.members["ts.radid"] = PackageBytes(DefinitionXml(IdA, "TS", "KOTradingSystem"));

    // Keep the existing one.
    EXPECT_TRUE(list.ImportFromArchive(archive, {"IndicatorScripts/RSI.zeded"},
                                       TImportDuplicateMode::KeepExisting, 1, folder));
    // With KeepExisting, the clashing RSI adds nothing and leaves the saved file as it was. The
    // call still returns true.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(ReadFile(folder + "RSI.zeded"), before);

    // Keep both: the new one is renamed, its file after its new name.
    EXPECT_TRUE(list.ImportFromArchive(archive, {"IndicatorScripts/RSI.zeded", "ts.radid"},
                                       TImportDuplicateMode::KeepBoth, 1, folder));
    // The trading-system member is skipped silently, so the list gains only the renamed RSI(2).
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1).SigName, "RSI(2)");
    EXPECT_TRUE(fs::exists(folder + "RSI(2).zeded"));
    EXPECT_EQ(ReadFile(folder + "RSI.zeded"), before);

    // Names become file names only once escaped; members never leave the folder.
    TSignal& existingTime = list.Add(Named("Time: 5"));
    existingTime.ShortName = "T5";
    EXPECT_TRUE(list.ImportFromArchive(archive, {"IndicatorScripts/Time: 5.zeded", "../../evil.zeded"},
                                       TImportDuplicateMode::KeepBoth, 0, folder));
    // The clash on "Time: 5" gives "Time: 5(2)", and the ':' is escaped to %3A in the file name.
    // The member "../../evil.zeded" is written under its bare file name in the folder, and the
    // imported definitions take FolderKind 0 from the argument.
    EXPECT_TRUE(fs::exists(folder + "Time%3A 5(2).zeded"));
    EXPECT_TRUE(fs::exists(folder + "evil.zeded"));
    EXPECT_FALSE(fs::exists(fs::path(folder).parent_path().parent_path() / "evil.zeded"));
    TSignal& evil = list.GetItem(list.Count() - 1);
    EXPECT_EQ(evil.FolderKind, 0);
    // Saving it later replaces the file it came in, leaving no second copy behind.
    evil.ScriptText = "a := V;";
    list.SaveSignal(evil);
    EXPECT_EQ(evil.FileName, "evil");
    // Four files remain: RSI, RSI(2), the escaped Time file and evil. The Time definition added by
    // hand was never saved.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 4);

    // Replace: the library's definition takes the new content and keeps its identity and file.
    archive.members["RSI.zeded"] = PackageBytes(
        DefinitionXml(IdA, "RSI").replace(DefinitionXml(IdA, "RSI").find("a := C"), 6, "a := L"));
    const int count = list.Count();
    EXPECT_TRUE(list.ImportFromArchive(archive, {"RSI.zeded"}, TImportDuplicateMode::Replace, 1, folder));
    EXPECT_EQ(list.Count(), count);
    // The incoming id is IdA, yet the existing rsi with IdB takes the new content. The same object
    // keeps its id and owner, its file is rewritten, and the charts are told once to reload it.
    EXPECT_EQ(rsi.ID, IdB);
    EXPECT_EQ(rsi.OwnerList, &list);
    EXPECT_EQ(rsi.ScriptText, "a := L;\r\nb := O;");
    TSignal reread;
    reread.LoadFromXML(ReadPackageFile(folder + "RSI.zeded").document_element());
    EXPECT_EQ(reread.ScriptText, rsi.ScriptText);
    EXPECT_EQ(charts.reloaded, std::vector<std::string>{"RSI"});

    // A member that is no package ends the operation.
    archive.members["bad.zeded"] = "garbage";
    // A member that is not a package, or one missing from the archive, makes the call return
    // false.
    EXPECT_FALSE(list.ImportFromArchive(archive, {"bad.zeded"}, TImportDuplicateMode::KeepBoth, 1, folder));
    EXPECT_FALSE(
        list.ImportFromArchive(archive, {"absent.zeded"}, TImportDuplicateMode::KeepBoth, 1, folder));
}

TEST_F(Library, ThePackagePasswordIsASetting) {
    // The password comes from the PackagePassword key in the COMMON section of the program
    // folder's ini file. The export is then readable only under that value.
    TIniFile(ProgramFolder() + "Korvane.ini").WriteString("COMMON", "PackagePassword", "shared-by-us");
    TSignal& mine = list.Add(Named("Mine", IdA));
    const std::string path = MakeTempDir() + "Mine.zeded";
    list.ExportToFile(mine, path);
    TZipArchiveReader archive;
    ASSERT_TRUE(archive.Open(path, "shared-by-us"));
    std::string member;
    EXPECT_TRUE(archive.ExtractMember(PackageMemberName, member));
    EXPECT_NE(member.find("KOIndictor"), std::string::npos);
}

// A character barred from file names becomes '%' plus its hex code in upper case with no leading
// zero, so a tab gives %9. Non-ASCII letters, '%' and ".." pass unchanged.
TEST(DefinitionPackage, EscapedFileNames) {
    const struct {
        std::string name, expected;
    } cases[] = {{"a:b", "a%3Ab"},
                 {"tab\there", "tab%9here"},
                 {"\"*/:;<>?\\|", "%22%2A%2F%3A%3B%3C%3E%3F%5C%7C"},
                 {"Größe 5%", "Größe 5%"},
                 {"..", ".."}};
    for (const auto& c : cases)
        EXPECT_EQ(EscapeFileName(c.name), c.expected) << c.name;
    EXPECT_TRUE(IsGeneratedIndicatorId(IdA));
    // Path-like ids, the empty id, a trailing '/' and a first group of another form are not
    // generated ids.
    for (const std::string& id :
         {std::string("../x"), std::string(), IdA + "/", std::string("{x}{I0000000000000001}")})
        EXPECT_FALSE(IsGeneratedIndicatorId(id)) << id;
}

TEST_F(Library, TheShippedStandardEmaLoadsAndCompiles) {
    // Loads the shipped standard indicators. Their EMA must have value type 0, a Period of 14 and
    // output EMA, and it must pass a trial compile with no message box.
    list.LoadFolder(ShippedDefaultsFolder() + "stdIndicators/", 0);
    const TSignal* ema = nullptr;
    for (int i = 0; i < list.Count(); ++i)
        if (list.GetItem(i).ShortName == "EMA")
            ema = &list.GetItem(i);
    ASSERT_NE(ema, nullptr);
    EXPECT_EQ(ema->SignalValueType, 0);
    EXPECT_TRUE(ema->Standard);
    EXPECT_EQ(ema->ScriptText, "EMA := mov(Price, Period, E);");
    const TSignalProperty* period = ema->Parameters.FindByName("Period");
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->GetAsInteger(), 14);
    EXPECT_EQ(ema->GetOutputVarName(0), "EMA");
    TscriptValidateInfo info;
    ValidateScript(*ema, info);
    EXPECT_EQ(info.Code, 0) << info.Message;
    EXPECT_TRUE(boxes.empty());
}

/*
 * Drives the New Project and Open Configuration dialogs through their named child controls, on top
 * of GuiFixture, which supplies the state, the context and a prompts recorder. Each use calls
 * on_show first, as showing the dialog would: it clears the name field of New and fills the list
 * of Open. Results are read from the fixture's state, that is the project paths and settings, and
 * from the errors the recorder collected.
 */
#include <filesystem>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "support/gui_fixture.hpp"
#include "support/modal.hpp"
#include "ui/project/new_project_dialog.hpp"
#include "ui/project/open_configuration_dialog.hpp"

namespace {

namespace fs = std::filesystem;

struct NewProjectTest : gw::test::GuiFixture {
    // The projects directory must exist before creation can succeed; the last refused case removes
    // it to get text 30.
    NewProjectTest() { fs::create_directories(state.ProjectsDir); }
    gw::NewProjectDialog dialog{ctx};
    // Looks a control up by its object name, such as "E_New_Proj" or "Btn_OK".
    template <typename T> T* c(const char* name) { return gw::test::control<T>(&dialog, name); }
    void click(const char* name) { c<QPushButton>(name)->click(); }

    // Acts as a user would: show the dialog, type the name, press OK.
    void type_and_ok(const QString& name) {
        dialog.on_show();
        c<QLineEdit>("E_New_Proj")->setText(name);
        click("Btn_OK");
    }
};

TEST_F(NewProjectTest, CreatesTheConfigurationWithTheNameAsTyped) {
    // Text left from an earlier use must be cleared by on_show.
    c<QLineEdit>("E_New_Proj")->setText("left over");
    dialog.on_show();
    EXPECT_TRUE(c<QLineEdit>("E_New_Proj")->text().isEmpty());

    type_and_ok(" Plant 1 ");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.shown.empty());
    // Accepted, the typed name, blanks included, becomes the project name, and ProjectDir and the
    // three document paths are built from it.
    EXPECT_EQ(state.settings.ProjectName, " Plant 1 ");
    EXPECT_EQ(state.ProjectDir, state.ProjectsDir / " Plant 1 ");
    EXPECT_EQ(state.ParGenFile, state.ProjectsDir / " Plant 1 " / "ParGen.xml");
    EXPECT_EQ(state.MBusFile, state.ProjectsDir / " Plant 1 " / "M_Bus.xml");
    EXPECT_EQ(state.BdtFile, state.ProjectsDir / " Plant 1 " / "BACnet_BDT.xml");
    EXPECT_TRUE(fs::is_directory(state.ProjectDir / "bin"));
}

TEST_F(NewProjectTest, RefusedNamesKeepTheDialogOpen) {
    fs::create_directory(state.ProjectsDir / "Taken");
    struct Case {
        QString name;
        // An index into LanguageTable: 31 for a name already taken, 32 for a name that fails
        // validation.
        int message;
    };
    const Case cases[] = {{"", 32},         {"Taken", 31},  {"../outside", 32}, {"a/b", 32},
                          {"bad:name", 32}, {".Plant", 32}, {"...", 32}};
    for (const Case& c : cases) {
        prompts.clear();
        // Resetting the result means a 0 read after OK shows that the dialog stayed open and did
        // not accept.
        dialog.setResult(0);
        type_and_ok(c.name);
        EXPECT_EQ(prompts.errors(), std::vector<std::string>{state.LanguageTable[c.message]})
            << c.name.toStdString();
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_TRUE(state.settings.ProjectName.empty());
    }
    // The refused "../outside" made nothing in home.
    EXPECT_FALSE(fs::exists(home / "outside"));

    // A directory that cannot be created: text 30.
    prompts.clear();
    // Without the projects directory, creation fails and the error is text 30.
    fs::remove_all(state.ProjectsDir);
    type_and_ok("Fresh");
    EXPECT_EQ(prompts.errors(), std::vector<std::string>{state.LanguageTable[30]});
}

TEST_F(NewProjectTest, EnterInTheNameFieldActsAsOk) {
    dialog.on_show();
    // The dialog is shown so that the key events reach the field; Return in it accepts, as OK
    // does.
    dialog.show();
    QTest::keyClicks(c<QLineEdit>("E_New_Proj"), "Typed");
    QTest::keyClick(c<QLineEdit>("E_New_Proj"), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(state.settings.ProjectName, "Typed");
}

struct OpenConfTest : gw::test::GuiFixture {
    gw::OpenConfigurationDialog dialog{ctx};
    QListWidget* list() { return gw::test::control<QListWidget>(&dialog, "ListBox1"); }
};

TEST_F(OpenConfTest, PreselectsTheActiveConfigurationIgnoringLetterCase) {
    fs::create_directories(state.ProjectsDir / "Alpha");
    fs::create_directories(state.ProjectsDir / "Plant");
    fs::create_directories(state.ProjectsDir / ".hidden");
    // ProjectDir holds another letter case than the directory, yet "Plant" is preselected and
    // Name_Conf follows the current item.
    state.ProjectDir = state.ProjectsDir / "PLANT"; // as stored with another letter case
    dialog.on_show();
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->currentItem()->text(), "Plant");
    EXPECT_EQ(dialog.Name_Conf, "Plant");

    // A click chooses another entry.
    QListWidgetItem* other = list()->findItems("Alpha", Qt::MatchExactly).front();
    // Changing the current item updates Name_Conf at once, with no OK needed.
    list()->setCurrentItem(other);
    EXPECT_EQ(dialog.Name_Conf, "Alpha");
}

TEST_F(OpenConfTest, ANameThatIsNotUtf8IsKeptAsTheFileSystemsBytes) {
    const std::string name = "Caf\xE9"; // Latin-1, as an older tool or a copied archive leaves it
    fs::create_directories(state.ProjectsDir / name);
    dialog.on_show();
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(dialog.Name_Conf, name);
    // Moving away and back must give the same bytes again, not the name converted through QString.
    list()->setCurrentRow(-1);
    list()->setCurrentRow(0);
    EXPECT_EQ(dialog.Name_Conf, name);

    // Opened, it is that directory: documents are saved there and it is preselected next time.
    state.open_project(dialog.Name_Conf);
    EXPECT_EQ(state.ProjectDir, state.ProjectsDir / name);
    gw::test::write_file(state.ParGenFile, "<Par_Gen/>");
    EXPECT_TRUE(fs::exists(state.ProjectsDir / name / "ParGen.xml"));
    fs::create_directories(state.ProjectsDir / "Other");
    // Adding another directory does not change the preselection: the opened one stays chosen.
    dialog.on_show();
    EXPECT_EQ(dialog.Name_Conf, name);
}

TEST_F(OpenConfTest, WithoutTheActiveOneTheFirstIsChosenAndAnEmptyListChoosesNothing) {
    dialog.on_show();
    // An empty projects directory gives no rows and an empty Name_Conf.
    EXPECT_EQ(list()->count(), 0);
    EXPECT_EQ(dialog.Name_Conf, "");

    fs::create_directories(state.ProjectsDir / "Only");
    // The active directory no longer exists, so the first row is chosen.
    state.ProjectDir = state.ProjectsDir / "Gone";
    dialog.on_show();
    EXPECT_EQ(dialog.Name_Conf, "Only");
    EXPECT_EQ(list()->currentRow(), 0);
}

} // namespace

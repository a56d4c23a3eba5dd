// The module menu: list order, selection and description, starting a
// module with the candidate drugs of the checked categories, the category
// check marks, the Progress button, settings, help and leaving the menu.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QTest>

#include "tests/ui/helpsection.h"
#include "core/ui/artwork.h"
#include "core/ui/settingsdialog.h"
#include "trainee/frmid.h"
#include "trainee/frmmain.h"
#include "trainee/frmmenu.h"
#include "trainee/frmprogress.h"
#include "trainee/frmquestion.h"
#include "trainee/frmsave.h"
#include "core/ui/panel.h"
#include "trainee/startup.h"
#include "trainee_fixture.h"

using namespace traineetest;

// Fixture that writes the drug and category lists and runs trainee::Main. Tests then drive the
// menu window through app.
class MenuTest : public TraineeTest {
 protected:
  // Categories 1 "Analgesics" (no tablets), 3 "Cardiac" and 2 "Antibiotics"
  // in that menu order; tablets 4 and 7 in category 3, 9 in category 2,
  // fluid 5 in category 1.
  void start(const std::string& options = "") {
    // The options file is written only when some text is given. An empty string leaves the
    // fixture's own file as it is.
    if (!options.empty()) write("vqfile.ini", options);
    // Each list opens with its count, followed by one line per entry. Tablets and fluids are
    // written as drug,category, and categories are written with catline(name, number).
    writedruglists("3\r\n4,3\r\n7,3\r\n9,2\r\n", "1\r\n5,1\r\n",
                   "3\r\n" + catline("Analgesics", 1) + catline("Cardiac", 3) + catline("Antibiotics", 2));
    trainee::Main(*app);
    // Cleared so boxes raised during start-up do not count in the tests' size checks.
    boxes.clear();
  }
  void select(int row) {
    app->menu().Lstmodules->setCurrentRow(row);  // the list's click
  }
  // The caption is converted back to ANSI text, which is why expectations separate title and
  // description with "\r".
  std::string description() { return ui::toansi(app->menu().Lblmoddescript->caption()); }
  std::vector<std::int16_t> candidates() {
    const auto& l = app->corestate.lists;
    // Only nselected entries are read, starting at index 1, so index 0 is never a candidate.
    return std::vector<std::int16_t>(l.selected.begin() + 1, l.selected.begin() + 1 + l.nselected);
  }
};

TEST_F(MenuTest, LoadSelectsTheFirstModuleAndShowsTheHint) {
  start();
  // Start-up selects row 0, which is module 5.
  EXPECT_EQ(app->modnum, 5);
  EXPECT_EQ(app->menu().windowTitle(), "Dosavo");
  EXPECT_EQ(description(),
            "Select one of the modules above by double clicking with your mouse or clicking the \"Accept\" button.");
  EXPECT_EQ(app->menu().SSPanel1->caption(), "Menu");
  EXPECT_EQ(app->menu().SSPanel2->caption(), "Select an exercise from the menu.");
  EXPECT_EQ(app->menu().cmdaccept->text(), "&Accept");
  EXPECT_EQ(app->menu().cmdquit->text(), "&Quit");
  EXPECT_EQ(app->menu().Image3->text(), "Progress");
  EXPECT_EQ(app->menu().Change->text(), "&Change General Settings");
  EXPECT_EQ(app->menu().Cont->text(), "&Help [F1]");
  EXPECT_EQ(app->menu().Options->title(), "&Options");
  EXPECT_EQ(app->menu().mnuDrugCat->title(), "&Drug Category");
  EXPECT_EQ(app->menu().hlper->title(), "&Help");
}

TEST_F(MenuTest, SelectingShowsTheDescriptionOnly) {
  // The module number that each of the six fixed rows selects, in list order.
  const int built[6] = {5, 4, 6, 3, 1, 2};
  start();
  for (int row = 0; row < 6; ++row) {
    select(row);
    EXPECT_EQ(app->modnum, built[row]);
  }
  select(1);
  EXPECT_EQ(description(),
            "Calculating Tablet Dosages:\rPractise calculating the number of tablets or capsules to administer "
            "when given the dose.");
  // Selecting a row only changes the description. No exercise window opens and no box is raised.
  EXPECT_FALSE(app->questionloaded());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MenuTest, TestsFollowAndTheFirstMatchingHeadingWins) {
  writetest("a.vqt", "Metric Conversions", "A test named like a module", "1");
  writetest("b.vqt", "Ward test", "", "1");
  writetest("c.vqt", "Ward test", "The second of that name", "1");
  start();
  // The six modules are followed by the three tests, in rows 6 to 8.
  ASSERT_EQ(app->menu().Lstmodules->count(), 9);
  select(6);
  // A test titled like a module takes that module's number and description, not its own.
  EXPECT_EQ(app->modnum, 5);
  EXPECT_EQ(description(), "Metric Conversions:\rPractise convertion between different metric units of volume and mass.");
  select(8);
  // Row 8's heading "Ward test" matches b.vqt first. Its empty description makes the entry
  // unavailable, even though c.vqt has a description.
  EXPECT_EQ(app->modnum, 8);
  // A module without a description is not available and never opens.
  EXPECT_EQ(description(), "Ward test:\rThis module is not available.");
  app->menu().cmdaccept_Click();
  EXPECT_FALSE(app->questionloaded());
  EXPECT_TRUE(boxes.empty());
}

// A test's texts show as typed, never as markup, and a description as long
// as its field holds shows whole in the panel; a title of 40 wide letters
// without a blank shows whole in the list, the panel and the exercise
// window's heading.
TEST_F(MenuTest, TestTextsShowAsTypedAndWhole) {
  writetest("a.vqt", "<b>Ward</b> test", "Give <i>2</i> tablets", "1");
  std::string longest;
  while (longest.size() < 194) longest += "WEIGH EACH DOSE AND MEASURE EACH SYRUP WITH CARE. ";
  longest.resize(193);
  longest += ".";
  writetest("b.vqt", "MEDICATION WARD TEST OF FLUID DOSAGES FOR SECOND YEAR", longest, "1");
  const QString wide(40, QLatin1Char('W'));
  writetest("c.vqt", wide.toStdString(), "Wide", "1");
  start();
  select(6);
  EXPECT_EQ(description(), "<b>Ward</b> test:\rGive <i>2</i> tablets");
  // Plain-text format is what keeps the tags visible as typed.
  EXPECT_EQ(app->menu().Lblmoddescript->textFormat(), Qt::PlainText);
  // Kept to show that a short description returns to the panel's own font after the long one.
  const QFont design = app->menu().Lblmoddescript->font();
  select(7);
  EXPECT_EQ(description(), "MEDICATION WARD TEST OF FLUID DOSAGES FOR SECOND YEAR:\r" + longest);
  const QLabel* panel = app->menu().Lblmoddescript;
  // The long description, wrapped at the panel's width, needs no more height than the panel has,
  // so none of it is cut off.
  EXPECT_LE(panel->heightForWidth(panel->width()), panel->height());
  select(6);  // a short one in the panel's own type again
  EXPECT_EQ(app->menu().Lblmoddescript->font(), design);

  select(8);
  // The window is shown so that the list, panel and heading have real widths to measure against.
  app->menu().show();
  const QListWidget* list = app->menu().Lstmodules;
  const QListWidgetItem* item = list->item(8);
  EXPECT_EQ(item->text(), wide);
  EXPECT_LE(QFontMetrics(item->font()).horizontalAdvance(wide), list->viewport()->width());
  EXPECT_LE(QFontMetrics(panel->font()).horizontalAdvance(wide + ":"), panel->contentsRect().width());
  app->menu().cmdaccept_Click();
  ASSERT_TRUE(app->questionloaded());
  const QLabel* heading = app->question().Lblheading;
  EXPECT_EQ(heading->text(), wide);
  EXPECT_LE(QFontMetrics(heading->font()).horizontalAdvance(wide), heading->contentsRect().width());
}

TEST_F(MenuTest, TabletCandidatesFollowTheCheckedCategories) {
  start();
  auto& menu = app->menu();
  select(1);
  // startmodule() builds the candidates from the checked categories before the window opens.
  menu.startmodule();
  // Category order of the menu, then index-file order within a category.
  EXPECT_EQ(candidates(), (std::vector<std::int16_t>{4, 7, 9}));
  EXPECT_TRUE(app->questionloaded());
  EXPECT_FALSE(menu.isVisible());
  // The window is unloaded so the later Accept can open it afresh.
  app->unloadquestion();

  menu.mnudc_Click(1);  // Cardiac off
  // Only Analgesics stays checked, and it has no tablets, so no tablet question can be built.
  menu.mnudc_Click(2);  // Antibiotics off: only Analgesics, without tablets
  EXPECT_TRUE(menu.mnudc[0]->isChecked());
  EXPECT_FALSE(menu.mnudc[1]->isChecked());
  // Starting the module hid the menu, so it is shown again. A failed start must leave it visible.
  menu.show();
  menu.cmdaccept_Click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Dosavo");
  EXPECT_EQ(boxes[0].text,
            "Sorry no tablet dosage questions could be constructed using the question categories selected from the "
            "menu bar.");
  EXPECT_FALSE(app->questionloaded());
  EXPECT_TRUE(menu.isVisible());
  // A failed start leaves no candidates behind.
  EXPECT_EQ(app->corestate.lists.nselected, 0);

  menu.mnudc_Click(2);  // Antibiotics (number 2) back on
  menu.cmdaccept_Click();
  EXPECT_EQ(candidates(), (std::vector<std::int16_t>{9}));
  EXPECT_TRUE(app->questionloaded());
}

TEST_F(MenuTest, FluidModuleWithoutCandidates) {
  start();
  auto& menu = app->menu();
  menu.mnudc_Click(0);  // Analgesics, the only category with a fluid, off
  select(2);
  // A double click starts the module just as Accept does.
  menu.Lstmodules_DblClick();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "Sorry no fluid dosage questions could be constructed using the question categories selected from the "
            "menu bar.");
  EXPECT_FALSE(app->questionloaded());
  menu.mnudc_Click(0);
  menu.Lstmodules_DblClick();
  EXPECT_EQ(candidates(), (std::vector<std::int16_t>{5}));
  EXPECT_TRUE(app->questionloaded());
}

TEST_F(MenuTest, OtherModulesKeepTheCandidates) {
  start();
  select(1);
  app->menu().startmodule();
  app->unloadquestion();
  // Starting the drop-rate module keeps the list the tablet module built rather than building its
  // own.
  select(3);  // drop rates
  app->menu().startmodule();
  EXPECT_EQ(candidates(), (std::vector<std::int16_t>{4, 7, 9}));
  EXPECT_TRUE(app->questionloaded());
}

TEST_F(MenuTest, TheLastCheckedCategoryCannotBeRemoved) {
  start();
  auto& menu = app->menu();
  // Two of the three categories are unchecked, leaving only Antibiotics checked.
  menu.mnudc_Click(0);
  menu.mnudc_Click(1);
  EXPECT_FALSE(menu.mnudc[0]->isChecked());
  EXPECT_FALSE(menu.mnudc[1]->isChecked());
  EXPECT_TRUE(menu.mnudc[2]->isChecked());
  // Clicking the only checked category checks all of them again instead of leaving none checked.
  menu.mnudc_Click(2);
  for (auto* a : menu.mnudc) EXPECT_TRUE(a->isChecked());
  // The menu item itself does the same when triggered.
  menu.mnudc[1]->trigger();
  EXPECT_FALSE(menu.mnudc[1]->isChecked());
  menu.mnudc[1]->trigger();
  EXPECT_TRUE(menu.mnudc[1]->isChecked());
}

TEST_F(MenuTest, NoCategoriesKeepsAllWhichSelectsNothing) {
  // The tablet is in category 0 and no categories are listed, so the menu offers a single "All"
  // item.
  writedruglists("1\r\n4,0\r\n", "0\r\n", "0\r\n");
  trainee::Main(*app);
  auto& menu = app->menu();
  EXPECT_EQ(menu.mnudc[0]->text(), "All");
  // Even after this click, no tablet question can be built, and the start raises the tablet box.
  menu.mnudc_Click(0);
  select(1);
  menu.startmodule();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("Sorry no tablet dosage questions"), std::string::npos);
}

TEST_F(MenuTest, ProgressButtonRule) {
  // With these options both recording and the button's disabling are on.
  start("<KEEP LOG>run.log\r\n<PROGRESS BUTTON DISABLED>\r\n");
  auto& menu = app->menu();
  EXPECT_TRUE(menu.Image3->isHidden());
  // Unshown results would show the button, but logging with the button disabled keeps it hidden.
  app->results.progdirty = true;
  menu.showprogressbutton();
  EXPECT_TRUE(menu.Image3->isHidden());  // logging with the button disabled
  app->options.recording = false;
  // With recording off the option no longer binds, and the button shows.
  menu.showprogressbutton();
  EXPECT_FALSE(menu.Image3->isHidden());
  app->options.optnoprogress = false;
  app->options.recording = true;
  menu.showprogressbutton();
  EXPECT_FALSE(menu.Image3->isHidden());
  // With no changed results the button hides, whatever the options.
  app->results.progdirty = false;
  menu.showprogressbutton();
  EXPECT_TRUE(menu.Image3->isHidden());
}

TEST_F(MenuTest, ProgressWindowClearHidesTheButton) {
  start();
  auto& menu = app->menu();
  app->results.progdirty = true;
  app->modules.modcorrect[4] = 2;
  menu.showprogressbutton();
  // onmodal runs in place of waiting for the trainee, so the test can press the progress window's
  // buttons.
  onmodal = [](QDialog& d) {
    auto* w = dynamic_cast<trainee::frmprogress*>(&d);
    ASSERT_NE(w, nullptr);
    w->Command1_Click();  // OK
  };
  menu.Image3_Click();
  EXPECT_EQ(modals, 1);
  EXPECT_FALSE(menu.Image3->isHidden());
  // Clear resets the changed flag, so the button hides once the window closes.
  onmodal = [](QDialog& d) { dynamic_cast<trainee::frmprogress&>(d).Command2_Click(); };  // Clear
  menu.Image3_Click();
  EXPECT_FALSE(app->results.progdirty);
  EXPECT_TRUE(menu.Image3->isHidden());
}

TEST_F(MenuTest, SettingsDialogReappliesTheBackgrounds) {
  start();
  auto& menu = app->menu();
  ASSERT_EQ(app->corestate.settings.textured, 0);
  onmodal = [this](QDialog& d) {
    auto* dialog = dynamic_cast<ui::Default*>(&d);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Dosavo - Settings");
    EXPECT_EQ(ui::backgroundof(*dialog).toImage(), ui::backgroundof(app->menu()).toImage());
    // This box turns on the textured background, and button 0 is Use.
    dialog->Check1[4]->setChecked(true);
    dialog->Command1_Click(0);  // Use
  };
  menu.Change_Click();
  EXPECT_EQ(modals, 1);
  EXPECT_EQ(app->corestate.settings.textured, 1);
  const QImage textured = ui::texturedbackground().toImage();
  EXPECT_EQ(ui::backgroundof(menu).toImage(), textured);
  EXPECT_EQ(ui::backgroundof(app->frmid()).toImage(), textured);
  // Frmsave is created afresh at each showing, so it takes its background from this stored
  // picture.
  EXPECT_EQ(app->frmsavebackground.toImage(), textured);
  {
    trainee::Frmsave yesno(*app);  // loaded afresh at each showing
    EXPECT_EQ(ui::backgroundof(yesno).toImage(), textured);
  }
  // Use applies the setting without saving: the settings file stays empty.
  EXPECT_EQ(std::filesystem::file_size(folder / "VQ.INI"), 0u);  // Use writes nothing
  // Unticking it again and closing gives the three windows the plain picture.
  onmodal = [](QDialog& d) {
    auto& dialog = dynamic_cast<ui::Default&>(d);
    dialog.Check1[4]->setChecked(false);
    dialog.Command1_Click(1);  // Save
  };
  menu.Change_Click();
  EXPECT_EQ(app->corestate.settings.textured, 0);
  const QImage plain = ui::plainbackground().toImage();
  EXPECT_EQ(ui::backgroundof(menu).toImage(), plain);
  EXPECT_EQ(ui::backgroundof(app->frmid()).toImage(), plain);
  EXPECT_EQ(app->frmsavebackground.toImage(), plain);
  // Save writes the settings file, 140 bytes with the box unticked.
  EXPECT_EQ(std::filesystem::file_size(folder / "VQ.INI"), 140u);
}

TEST_F(MenuTest, SettingsDialogLoadsTheLogonWindowWhenNeeded) {
  // Before start-up nothing is loaded; the dialog's close loads the menu
  // and logon windows hidden to give them their background.
  app->corestate.settings.textured = 1;
  onmodal = [](QDialog& d) { d.close(); };
  // With no owner window and nothing loaded yet, closing the dialog loads the menu and logon
  // windows.
  app->showsettingsdialog(nullptr);
  EXPECT_TRUE(app->menuloaded());
  EXPECT_TRUE(app->frmidloaded());
  EXPECT_FALSE(app->frmid().isVisible());
  EXPECT_EQ(ui::backgroundof(app->frmid()).toImage(), ui::texturedbackground().toImage());
}

TEST_F(MenuTest, HelpOpensDosavosHelp) {
  start();
  app->menu().Cont_Click();
  QWidget* help = nullptr;
  // The help window is found among the top-level widgets by its object name, and only if it is
  // visible.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "helpwindow" && w->isVisible()) help = w;
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->windowTitle(), "Dosavo Help");
  auto* browser = help->findChild<QTextBrowser*>();
  ASSERT_NE(browser, nullptr);
  // The help covers the whole program, the exercise window and its
  // calculator included.
  for (const char* topic : {"Drug categories", "Working an exercise", "Show Me", "The calculator", "Practice"})
    EXPECT_TRUE(browser->toPlainText().contains(QString::fromLatin1(topic))) << topic;
  // The Help item opens it where F1 in the menu does: at the menu.
  EXPECT_TRUE(helptest::showssection(help, "The menu"));
  help->close();
}

TEST_F(MenuTest, QuitWritesTheLogAndEnds) {
  start("<KEEP LOG>run.log\r\n");
  app->results.progdirty = true;
  app->modules.modcorrect[4] = 1;
  app->menu().show();
  app->menu().cmdquit_Click();
  // Quit ends the program once, and writes a log naming the module and holding a line of 30
  // dashes.
  EXPECT_EQ(ends, 1);
  const std::string log = read("run.log");
  EXPECT_NE(log.find("Calculating Tablet Dosages"), std::string::npos);
  EXPECT_NE(log.find(std::string(30, '-')), std::string::npos);
}

TEST_F(MenuTest, ClosingTheMenuWithoutResultsWritesNothing) {
  start("<KEEP LOG>run.log\r\n");
  app->menu().show();
  // Closing the window also ends the program, but with no results the log stays empty.
  app->menu().close();
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(read("run.log"), "");
}

TEST_F(MenuTest, ClickingTheFirstItemAfterLoadingShowsItsDescription) {
  start();
  app->menu().show();
  auto& list = *app->menu().Lstmodules;
  // Row 0 is already current after loading, yet clicking it still shows its description.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
  EXPECT_EQ(description(), "Metric Conversions:\rPractise convertion between different metric units of volume and mass.");
  const QPoint at = list.visualItemRect(list.item(3)).center();
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
  // The double click on row 3 opens module 3 and hides the menu.
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(app->modnum, 3);
  EXPECT_TRUE(app->questionloaded());
  EXPECT_FALSE(app->menu().isVisible());
}

TEST_F(MenuTest, WindowsAreCreatedOnFirstUseAndUnloaded) {
  start();
  EXPECT_FALSE(app->questionloaded());
  // The exercise window is created on first use, and later calls return the same one.
  auto* first = &app->question();
  EXPECT_TRUE(app->questionloaded());
  EXPECT_EQ(&app->question(), first);
  app->unloadquestion();
  EXPECT_FALSE(app->questionloaded());
  // After unloading, the next call creates it again.
  app->question();
  EXPECT_TRUE(app->questionloaded());
  app->end();
  // A second end() does nothing more: the end count stays at 1.
  app->end();
  EXPECT_EQ(ends, 1);
}

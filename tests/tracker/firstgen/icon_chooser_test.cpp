// The vehicle icon chooser offscreen: what the caller gets back from OK and from the frame.
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "app.h"
#include "core/dialog_slots.h"
#include "tracker/firstgen/tracker_icon.h"

namespace {

// Runs f once the modal chooser is up.
template <class F>
void whenShown(F f) {
  QTimer::singleShot(0, [f] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = dynamic_cast<tracker_icon*>(w); t && t->isVisible()) return f(t);
    ADD_FAILURE() << "no chooser shown";
  });
}

struct Picks {
  std::vector<std::int32_t> answers;
  std::vector<std::int32_t> asked;
  IconPicker picker() {
    return [this](QWidget*, std::int32_t current) {
      asked.push_back(current);
      const std::int32_t a = answers.empty() ? 99999 : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      return a;
    };
  }
};

TEST(IconChooser, EventMasksComeBackAsOneOfTheThreeEvents) {
  App();
  const struct {
    std::int16_t in, out;
  } cases[] = {{12, 1}, {4, 4}, {8, 8}, {1, 1}, {0, 1}, {2, 1}};
  for (const auto& c : cases) {
    std::int16_t icon = 30, eventIcon = 40, event = c.in;
    whenShown([](tracker_icon* t) { t->Command2->click(); });
    EXPECT_TRUE(Choose_Vehicle_Icons(nullptr, icon, eventIcon, event, Picks().picker()));
    EXPECT_EQ(event, c.out) << c.in;
    EXPECT_EQ(icon, 30);
    EXPECT_EQ(eventIcon, 40);
  }
}

TEST(IconChooser, ChosenIconsAndOptionReturnWithOK) {
  App();
  Picks picks;
  picks.answers = {120, 99999, 200};
  std::int16_t icon = 7, eventIcon = 89, event = 1;
  whenShown([](tracker_icon* t) {
    t->Command1[0]->click();  // 120
    t->Command1[1]->click();  // cancelled: stays 89
    t->Command1[1]->click();  // 200
    t->Option1[3]->click();
    t->Command2->click();
  });
  ASSERT_TRUE(Choose_Vehicle_Icons(nullptr, icon, eventIcon, event, picks.picker()));
  EXPECT_EQ(picks.asked, (std::vector<std::int32_t>{7, 89, 89}));
  EXPECT_EQ(icon, 120);
  EXPECT_EQ(eventIcon, 200);
  EXPECT_EQ(event, 8);
}

TEST(IconChooser, ClosingByTheFrameReportsNoChoiceAndTheCallerKeepsItsValues) {
  App();
  Picks picks;
  picks.answers = {120};
  std::int16_t icon = 7, eventIcon = 89, event = 4;
  whenShown([](tracker_icon* t) {
    t->Command1[0]->click();
    t->Option1[3]->click();
    t->grab().save(QString::fromUtf8(QLR_BIN_DIR) + "/tracker_icon.png");
    t->close();
  });
  EXPECT_FALSE(Choose_Vehicle_Icons(nullptr, icon, eventIcon, event, picks.picker()));
  EXPECT_EQ(DialogValue2, 99999);
  EXPECT_EQ(icon, 7);
  EXPECT_EQ(eventIcon, 89);
  EXPECT_EQ(event, 4);
}

TEST(IconChooser, AnIconOutOfRangeFromThePickerIsNotTaken) {
  App();
  Picks picks;
  picks.answers = {0, 274};
  std::int16_t icon = 7, eventIcon = 89, event = 1;
  whenShown([](tracker_icon* t) {
    t->Command1[0]->click();
    t->Command1[0]->click();
    t->Command2->click();
  });
  ASSERT_TRUE(Choose_Vehicle_Icons(nullptr, icon, eventIcon, event, picks.picker()));
  EXPECT_EQ(icon, 7);
}

}  // namespace

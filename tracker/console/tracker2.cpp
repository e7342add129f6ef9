#include "tracker/console/tracker2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/platform_routines.h"
#include "platform/vb.h"
#include "core/program_state.h"
#include "core/dialog_slots.h"
#include "editing/wpassword.h"
#include "lang/messages.h"
#include "platform/app/resource_picture.h"
#include "core/live_state.h"
#include "navigation/navigation.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "platform/atomic_file.h"
#include "platform/serial.h"
#include "receivers/CommPorts.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "core/variables.h"
#include "tracker/console/console_fields.h"
#include "tracker/console/console_state.h"
#include "tracker/console/console_wait.h"
#include "tracker/protocol/messages.h"
#include "tracker/protocol/status.h"
#include "tracker/server/server_core.h"
#include "tracker/transfers/adc_dialog.h"
#include "tracker/transfers/at_commands.h"
#include "tracker/transfers/firmware.h"
#include "tracker/transfers/log_download.h"
#include "tracker/transfers/poi_transfer.h"
#include "tracker/transfers/remote_console.h"

namespace {

QString T(int n) { return Tracker_UIText(n); }

// Twips of the window definition at 96 dpi.
int tw(int twips) { return twips / 15; }

QPointer<tracker2>& Current() {
  static QPointer<tracker2> w;
  return w;
}

// A button with its picture of the program's set by resource number (0: none).
QPushButton* button(const QString& text, QWidget* parent, int picture = 0) {
  auto* b = new QPushButton(text, parent);
  if (picture) b->setIcon(Resource_Picture(picture));
  b->setAutoDefault(false);
  return b;
}

QComboBox* combo(QWidget* parent, bool editable) {
  auto* c = new QComboBox(parent);
  c->setEditable(editable);
  return c;
}

QLineEdit* box(QWidget* parent, int maxLength = 0, bool bold = false) {
  auto* e = new QLineEdit(parent);
  if (maxLength > 0) e->setMaxLength(maxLength);
  if (bold) {
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
  }
  return e;
}

void fill(QComboBox* c, const QStringList& items) {
  c->clear();
  c->addItems(items);
  c->setCurrentIndex(-1);
  if (c->isEditable()) c->setEditText(QString());
}

QStringList numbers(std::initializer_list<int> values, bool off = false) {
  QStringList out;
  if (off) out << T(44);
  for (int v : values) out << QString::number(v);
  return out;
}

QStringList steps(int from, int to, int step) {
  QStringList out;
  for (int v = from; v <= to; v += step) out << QString::number(v);
  return out;
}

void enable(std::initializer_list<QWidget*> widgets, bool on) {
  for (QWidget* w : widgets)
    if (w) w->setEnabled(on);
}

template <class A>
void enableAll(const A& widgets, bool on) {
  for (auto* w : widgets)
    if (w) w->setEnabled(on);
}

int chosen(const auto& options) {
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i] && options[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

void choose(const auto& options, int index) {
  for (size_t i = 0; i < options.size(); ++i) {
    if (!options[i]) continue;
    options[i]->setAutoExclusive(false);
    options[i]->setChecked(static_cast<int>(i) == index);
    options[i]->setAutoExclusive(true);
  }
}

QString plain(const QPlainTextEdit* e) { return e->toPlainText(); }

void setPlain(QPlainTextEdit* e, const QString& t) {
  if (e->toPlainText() != t) e->setPlainText(t);
}

// Keeps a multi-line box to its filter and length; the caret keeps its position number.
void filterPlain(QPlainTextEdit* e, QString (*filter)(const QString&), int maxLength) {
  const QString before = e->toPlainText();
  QString after = filter ? filter(before) : before;
  if (after.size() > maxLength) after.truncate(maxLength);
  if (after == before) return;
  const int caret = e->textCursor().position();
  QSignalBlocker block(e);
  e->setPlainText(after);
  QTextCursor c = e->textCursor();
  c.setPosition(std::min<int>(caret, static_cast<int>(after.size())));
  e->setTextCursor(c);
}

// The vehicle's session while the server runs; socket 0 would be the serial port.
bool serverReaches(std::int32_t socket) { return socket != 0 && Tracker_Server_Link().Is_Running(); }

// "Configurations"-style status texts break lines with CR; the label shows them as lines.
QString shown(QString t) {
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(u'\r', u'\n');
  return t;
}

}  // namespace

tracker2::tracker2(QWidget* owner) : QDialog(owner) {
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  setModal(true);
  auto* top = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  Frame5 = new QFrame(this);
  Frame5->setAutoFillBackground(true);
  Frame5->setStyleSheet(QStringLiteral("background-color: black"));
  Frame5->setMinimumSize(tw(5295), tw(855));
  auto* f5 = new QVBoxLayout(Frame5);
  Label5 = new QLabel(Frame5);
  Label5->setTextFormat(Qt::PlainText);  // the unit's own words, its model name among them
  Label5->setAlignment(Qt::AlignCenter);
  Label5->setStyleSheet(QStringLiteral("color: #80FFFF; background-color: black; font-weight: bold"));
  Label5->setMinimumHeight(tw(600));
  Label5->installEventFilter(this);
  f5->addWidget(Label5);
  head->addWidget(Frame5, 1);
  Command3 = button(T(728), this, 2028);
  Command1 = button(T(514), this, 2066);
  Command1->setDefault(true);
  Command1->setAutoDefault(true);
  head->addWidget(Command3);
  head->addWidget(Command1);
  top->addLayout(head);
  TabStrip1 = new QTabBar(this);
  TabStrip1->setExpanding(false);
  top->addWidget(TabStrip1);
  Pages = new QStackedWidget(this);
  Pages->setFrameShape(QFrame::StyledPanel);
  top->addWidget(Pages, 1);
  const int tabTexts[] = {433, 1318, 261, 1295, 1295, 513, 1231, 1484, 1202, 1203, 1201};
  for (int i = 0; i < 11; ++i) {
    Frame1[size_t(i)] = new QWidget(Pages);
    Pages->addWidget(Frame1[size_t(i)]);
    QString caption = T(tabTexts[i]);
    if (i == 3) caption += QStringLiteral(" I");
    if (i == 4) caption += QStringLiteral(" II");
    TabStrip1->addTab(caption);
    TabStrip1->setTabData(i, i + 1);
  }
  buildGeneral();
  buildCounters();
  buildConfigure();
  buildSensors1();
  buildSensors2();
  buildEvents();
  buildSms();
  buildSecurity();
  buildWebsite();
  buildSimCard();
  buildSoftware();
  auto* foot = new QHBoxLayout;
  Command24 = button(QStringLiteral("RTN"), this, 2045);
  Command24->setToolTip(T(654));
  Command2 = button(T(24), this, 2005);
  CommPorts1 = new CommPorts(this);
  foot->addWidget(Command24);
  foot->addWidget(Command2);
  foot->addStretch(1);
  foot->addWidget(CommPorts1);
  top->addLayout(foot);
  connectHandlers();
  load();
}

tracker2::~tracker2() {
  unload();
  if (Current() == this) Current() = nullptr;
}

// ----------------------------------------------------------------------------------------
// Pages

void tracker2::buildGeneral() {
  QWidget* page = Frame1[0];
  auto* g = new QGridLayout(page);
  Frame2 = new QGroupBox(T(1068), page);
  auto* l2 = new QGridLayout(Frame2);
  Option1[0] = new QRadioButton(Frame2);
  Option1[1] = new QRadioButton(Frame2);
  Combo1 = combo(Frame2, true);
  for (int i = 0; i < 2; ++i) {
    DTPicker1[size_t(i)] = new QDateEdit(Frame2);
    DTPicker1[size_t(i)]->setCalendarPopup(true);
  }
  Label4 = new QLabel(T(1089) + QStringLiteral(": "), Frame2);
  Label4->setFrameShape(QFrame::Box);
  Command4 = button(T(1069), Frame2, 2064);
  Check2[1] = new QCheckBox(T(1458), Frame2);
  Check2[1]->setChecked(true);
  Check2[0] = new QCheckBox(T(1076), Frame2);
  l2->addWidget(Option1[0], 0, 0);
  l2->addWidget(Combo1, 0, 1, 1, 2);
  l2->addWidget(Option1[1], 1, 0);
  l2->addWidget(DTPicker1[0], 1, 1);
  l2->addWidget(DTPicker1[1], 1, 2);
  l2->addWidget(Check2[1], 2, 0, 1, 3);
  l2->addWidget(Check2[0], 3, 0, 1, 3);
  l2->addWidget(Label4, 4, 0, 1, 2);
  l2->addWidget(Command4, 4, 2);
  Frame6 = new QGroupBox(T(1222), page);
  auto* l6 = new QGridLayout(Frame6);
  Command14 = button(T(1069), Frame6, 2064);
  Command11 = button(T(1279), Frame6, 2065);
  Command7 = button(T(568), Frame6, 2067);
  Label2 = new QLabel(T(1222) + QStringLiteral(": "), Frame6);
  Label2->setFrameShape(QFrame::Box);
  l6->addWidget(Command14, 0, 0);
  l6->addWidget(Command11, 0, 1);
  l6->addWidget(Command7, 0, 2);
  l6->addWidget(Label2, 1, 0, 1, 3);
  Frame8 = new QGroupBox(page);
  auto* l8 = new QHBoxLayout(Frame8);
  Command9 = button(T(1007), Frame8, 2068);
  Command6 = button(T(1259), Frame8, 2059);
  l8->addWidget(Command9);
  l8->addWidget(Command6);
  Frame31 = new QGroupBox(page);
  auto* l31 = new QHBoxLayout(Frame31);
  Command31 = button(T(384), Frame31);
  Command31->setStyleSheet(QStringLiteral("background-color: #FFC0C0"));
  l31->addWidget(Command31);
  Frame10 = new QGroupBox(T(1071), page);
  auto* l10 = new QGridLayout(Frame10);
  Check5 = new QCheckBox(Frame10);
  Check9 = new QCheckBox(Frame10);
  Check9->setToolTip(T(1302));
  for (int i = 0; i < 2; ++i) {
    Relay[size_t(i)] = button(QString(), Frame10);
    Relay[size_t(i)]->setIconSize(QSize(16, 16));
    Label3[size_t(i)] = new QLabel(T(1209 + i), Frame10);
  }
  ImageCombo1 = combo(Frame10, false);
  l10->addWidget(Check5, 0, 0);
  l10->addWidget(Relay[0], 0, 1);
  l10->addWidget(Label3[0], 0, 2);
  l10->addWidget(Relay[1], 1, 1);
  l10->addWidget(Label3[1], 1, 2);
  l10->addWidget(Check9, 2, 0);
  l10->addWidget(ImageCombo1, 2, 1, 1, 2);
  g->addWidget(Frame2, 0, 0, 2, 1);
  g->addWidget(Frame6, 0, 1);
  g->addWidget(Frame8, 1, 1);
  g->addWidget(Frame10, 2, 0);
  g->addWidget(Frame31, 2, 1);
}

void tracker2::buildCounters() {
  QWidget* page = Frame1[1];
  auto* g = new QGridLayout(page);
  Frame32 = new QGroupBox(T(1439) + QStringLiteral(" (") + LengthUnitName + u')', page);
  auto* l32 = new QHBoxLayout(Frame32);
  Text13 = box(Frame32, 9, true);
  Command33 = button(T(1073), Frame32, 2065);
  l32->addWidget(Text13);
  l32->addWidget(Command33);
  Frame34 = new QGroupBox(T(1428), page);
  auto* l34 = new QGridLayout(Frame34);
  Label18[0] = new QLabel(T(1447), Frame34);
  Label18[1] = new QLabel(T(1448), Frame34);
  l34->addWidget(Label18[0], 0, 0);
  for (int i = 0; i < 3; ++i) {
    Text14[size_t(i)] = box(Frame34, i == 0 ? 0 : 3, true);
    Text14[size_t(i)]->setToolTip(T(1248 + i));
    l34->addWidget(Text14[size_t(i)], 0, 1 + i);
  }
  Text15 = box(Frame34, 9, true);
  Command34 = button(T(1073), Frame34, 2065);
  l34->addWidget(Label18[1], 1, 0);
  l34->addWidget(Text15, 1, 1, 1, 2);
  l34->addWidget(Command34, 1, 3);
  Frame35 = new QGroupBox(T(1318), page);
  auto* l35 = new QGridLayout(Frame35);
  for (int i = 0; i < 7; ++i) {
    Label17[size_t(i)] = new QLabel(T(1253) + QString::number(i + 1), Frame35);
    Text16[size_t(i)] = box(Frame35, 9, true);
    Text16[size_t(i)]->setEnabled(false);
    l35->addWidget(Label17[size_t(i)], 0, i);
    l35->addWidget(Text16[size_t(i)], 1, i);
  }
  Command35 = button(T(1073), Frame35, 2065);
  l35->addWidget(Command35, 2, 6);
  g->addWidget(Frame32, 0, 0);
  g->addWidget(Frame34, 0, 1);
  g->addWidget(Frame35, 1, 0, 1, 2);
  g->setRowStretch(2, 1);
}

void tracker2::buildConfigure() {
  QWidget* page = Frame1[2];
  auto* g = new QGridLayout(page);
  Frame3 = new QGroupBox(T(1068), page);
  auto* l3 = new QHBoxLayout(Frame3);
  Frame22 = new QGroupBox(T(1072) + QStringLiteral(" (") + T(56) + u')', Frame3);
  auto* l22 = new QHBoxLayout(Frame22);
  Combo2 = combo(Frame22, true);
  Command5 = button(T(1073), Frame22, 2065);
  l22->addWidget(Combo2);
  l22->addWidget(Command5);
  Command10 = button(T(1074), Frame3, 2067);
  l3->addWidget(Frame22);
  l3->addWidget(Command10);
  Frame23 = new QGroupBox(T(1378), page);
  auto* l23 = new QGridLayout(Frame23);
  Check1 = new QCheckBox(T(1070), Frame23);
  Option6[0] = new QRadioButton(QStringLiteral("900E/1800MHz"), Frame23);
  Option6[1] = new QRadioButton(QStringLiteral("850/1900MHz"), Frame23);
  Option6[2] = new QRadioButton(T(1366), Frame23);
  Command27 = button(T(1073), Frame23, 2065);
  l23->addWidget(Check1, 0, 0);
  for (int i = 0; i < 3; ++i) l23->addWidget(Option6[size_t(i)], 1 + i, 0);
  l23->addWidget(Command27, 3, 1);
  Frame21 = new QGroupBox(T(1435) + QStringLiteral(" (") + T(717) + u')', page);
  auto* l21 = new QHBoxLayout(Frame21);
  Combo9 = combo(Frame21, true);
  Command32 = button(T(1073), Frame21, 2065);
  l21->addWidget(Combo9);
  l21->addWidget(Command32);
  Frame38 = new QGroupBox(T(1421), page);
  auto* l38 = new QHBoxLayout(Frame38);
  Text17 = box(Frame38);
  l38->addWidget(Text17);
  Frame39 = new QGroupBox(T(468), page);
  auto* l39 = new QHBoxLayout(Frame39);
  Text18 = box(Frame39, 4);
  Label26 = new QLabel(T(717), Frame39);
  Command40 = button(QStringLiteral("Send"), Frame39);
  l39->addWidget(Text18);
  l39->addWidget(Label26);
  l39->addWidget(Command40);
  Frame25 = new QGroupBox(QStringLiteral("IMEI"), page);
  auto* l25 = new QHBoxLayout(Frame25);
  Text10 = box(Frame25);
  Text10->setReadOnly(true);
  Text10->setFrame(false);
  Text10->setAlignment(Qt::AlignCenter);
  l25->addWidget(Text10);
  Frame28 = new QGroupBox(T(654), page);
  auto* l28 = new QHBoxLayout(Frame28);
  Frame27 = new QGroupBox(T(1225) + QStringLiteral(" (") + T(56) + u')', Frame28);
  auto* l27 = new QHBoxLayout(Frame27);
  Combo8 = combo(Frame27, false);
  Command26 = button(T(1073), Frame27, 2065);
  l27->addWidget(Combo8);
  l27->addWidget(Command26);
  l28->addWidget(Frame27);
  Frame30 = new QGroupBox(T(1419), page);
  auto* l30 = new QGridLayout(Frame30);
  const int devices[] = {375, 1420, 1421, 1524};
  for (int i = 0; i < 4; ++i) {
    Option7[size_t(i)] = new QRadioButton(T(devices[i]), Frame30);
    l30->addWidget(Option7[size_t(i)], i, 0);
  }
  Command29 = button(T(1073), Frame30);
  l30->addWidget(Command29, 3, 1);
  g->addWidget(Frame3, 0, 0, 1, 2);
  g->addWidget(Frame23, 0, 2);
  g->addWidget(Frame21, 1, 0);
  g->addWidget(Frame38, 1, 1);
  g->addWidget(Frame39, 1, 2);
  g->addWidget(Frame25, 2, 0);
  g->addWidget(Frame28, 2, 1);
  g->addWidget(Frame30, 2, 2);
}

void tracker2::buildSensors1() {
  QWidget* page = Frame1[3];
  auto* g = new QVBoxLayout(page);
  TabStrip3 = new QTabBar(page);
  TabStrip3->setExpanding(false);
  for (int i = 0; i < 7; ++i) TabStrip3->addTab(T(1253) + QString::number(i + 1));
  TabStrip3->addTab(T(1431));
  for (int i = 0; i < 8; ++i) TabStrip3->setTabData(i, QString());
  g->addWidget(TabStrip3);
  Frame18 = new QGroupBox(page);
  auto* l18 = new QGridLayout(Frame18);
  const int texts[] = {1296, 1297, 1358, 1433, 1254, 1452, 1455, 1475};
  for (int i = 0; i < 8; ++i) Check10[size_t(i)] = new QCheckBox(T(texts[i]), Frame18);
  Command22 = button(T(1073), Frame18, 2065);
  g->addWidget(Frame18);
  // Rows are laid out by Select_Sensor_Tab: the bit-3 box moves into bit 1's place on the
  // movement-sensor tab.
  static_cast<void>(l18);
  TabStrip5 = new QTabBar(page);
  TabStrip5->setExpanding(false);
  TabStrip5->addTab(T(1471) + u'1');
  TabStrip5->addTab(T(1471) + u'2');
  TabStrip5->setTabData(0, QString());
  TabStrip5->setTabData(1, QString());
  g->addWidget(TabStrip5);
  Frame36 = new QGroupBox(page);
  auto* l36 = new QHBoxLayout(Frame36);
  Label21 = new QLabel(T(1472) + QStringLiteral("..."), Frame36);
  Combo12 = combo(Frame36, true);
  Label22 = new QLabel(T(117), Frame36);
  Command39 = button(T(261) + QStringLiteral("..."), Frame36);
  Command37 = button(T(1073), Frame36, 2065);
  for (QWidget* w : {static_cast<QWidget*>(Label21), static_cast<QWidget*>(Combo12), static_cast<QWidget*>(Label22),
                     static_cast<QWidget*>(Command39), static_cast<QWidget*>(Command37)})
    l36->addWidget(w);
  g->addWidget(Frame36);
  g->addStretch(1);
}

void tracker2::buildSensors2() {
  QWidget* page = Frame1[4];
  auto* g = new QVBoxLayout(page);
  Frame41 = new QGroupBox(T(1494) + QStringLiteral(" - ") + T(1513), page);
  auto* l41 = new QGridLayout(Frame41);
  const int presets[] = {1098, 1495, 1496};
  for (int i = 0; i < 3; ++i) {
    Option8[size_t(i)] = new QRadioButton(T(presets[i]), Frame41);
    l41->addWidget(Option8[size_t(i)], 0, i, 1, i == 2 ? 3 : 1);
  }
  for (int i = 0; i < 4; ++i) {
    Check16[size_t(i)] = new QCheckBox(T(1497 + i), Frame41);
    l41->addWidget(Check16[size_t(i)], 1 + i, 0);
    if (i == 0) {
      Label27 = new QLabel(T(1501), Frame41);
      l41->addWidget(Label27, 1, 1);
    } else {
      Combo16[size_t(i)] = combo(Frame41, false);
      Combo16[size_t(i)]->addItems({T(1501), T(1502)});
      l41->addWidget(Combo16[size_t(i)], 1 + i, 1);
    }
    Combo17[size_t(i)] = combo(Frame41, false);
    Combo17[size_t(i)]->addItems({T(1503), T(1504)});
    l41->addWidget(Combo17[size_t(i)], 1 + i, 2);
    Text2[size_t(i)] = box(Frame41, 5);
    Text2[size_t(i)]->setToolTip(T(1505));
    l41->addWidget(Text2[size_t(i)], 1 + i, 3);
    Label28[size_t(i)] = new QLabel(QStringLiteral("g"), Frame41);
    l41->addWidget(Label28[size_t(i)], 1 + i, 4);
  }
  Command42 = button(T(1506), Frame41, 2057);
  Command41 = button(T(1073), Frame41, 2065);
  l41->addWidget(Command42, 5, 2);
  l41->addWidget(Command41, 5, 3, 1, 2);
  Frame40 = new QGroupBox(T(1507) + QStringLiteral(" - ") + T(1513), page);
  auto* l40 = new QGridLayout(Frame40);
  auto* frame42 = new QWidget(Frame40);
  auto* l42 = new QVBoxLayout(frame42);
  l42->setContentsMargins(0, 0, 0, 0);
  Option9[0] = new QRadioButton(T(1098), frame42);
  Option9[1] = new QRadioButton(T(1097), frame42);
  l42->addWidget(Option9[0]);
  l42->addWidget(Option9[1]);
  l40->addWidget(frame42, 0, 0, 2, 1);
  Text19 = box(Frame40, 3);
  Text19->setToolTip(T(1510));
  l40->addWidget(Text19, 0, 1);
  auto* cylinders = new QWidget(Frame40);
  auto* lc = new QHBoxLayout(cylinders);
  lc->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    Option10[size_t(i)] = new QRadioButton(QString::number(4 + 2 * i) + u' ' + T(1508), cylinders);
    lc->addWidget(Option10[size_t(i)]);
  }
  l40->addWidget(cylinders, 0, 2, 1, 2);
  Label29 = new QLabel(T(1509) + QStringLiteral("..."), Frame40);
  Text3 = box(Frame40, 5);
  Command43 = button(T(1073), Frame40, 2065);
  l40->addWidget(Label29, 1, 1);
  l40->addWidget(Text3, 1, 2);
  l40->addWidget(Command43, 1, 3);
  g->addWidget(Frame41);
  g->addWidget(Frame40);
  g->addStretch(1);
}

void tracker2::buildEvents() {
  QWidget* page = Frame1[5];
  auto* g = new QVBoxLayout(page);
  Frame19 = new QGroupBox(T(1427), page);
  auto* l19 = new QGridLayout(Frame19);
  Check14[0] = new QCheckBox(T(1523) + QStringLiteral(" (") + T(1365) + u')', Frame19);
  Check14[5] = new QCheckBox(T(1521), Frame19);
  Check14[6] = new QCheckBox(T(1522), Frame19);
  Check14[1] = new QCheckBox(T(1429) + QStringLiteral("..."), Frame19);
  Check14[2] = new QCheckBox(T(1430), Frame19);
  Check14[3] = new QCheckBox(T(1483), Frame19);
  Check14[4] = new QCheckBox(T(1440), Frame19);
  Text20 = box(Frame19, 5);
  Text21 = box(Frame19, 5);
  Text11 = box(Frame19, 4);
  Label20 = new QLabel(QStringLiteral("Volts"), Frame19);
  Label30 = new QLabel(QStringLiteral("Volts"), Frame19);
  Label7 = new QLabel(T(717), Frame19);
  l19->addWidget(Check14[0], 0, 0);
  l19->addWidget(Check14[5], 1, 0);
  l19->addWidget(Text20, 1, 1);
  l19->addWidget(Label20, 1, 2);
  l19->addWidget(Check14[6], 2, 0);
  l19->addWidget(Text21, 2, 1);
  l19->addWidget(Label30, 2, 2);
  l19->addWidget(Check14[1], 3, 0);
  l19->addWidget(Text11, 3, 1);
  l19->addWidget(Label7, 3, 2);
  l19->addWidget(Check14[2], 0, 3);
  l19->addWidget(Check14[3], 1, 3);
  l19->addWidget(Check14[4], 2, 3);
  Frame43 = new QGroupBox(T(1432) + QStringLiteral(" (") + T(717) + u')', Frame19);
  auto* l43 = new QHBoxLayout(Frame43);
  Text12 = box(Frame43, 4);
  l43->addWidget(Text12);
  l19->addWidget(Frame43, 3, 3);
  Command30 = button(T(1073), Frame19, 2065);
  l19->addWidget(Command30, 4, 3);
  Frame37 = new QGroupBox(T(1463), page);
  auto* l37 = new QGridLayout(Frame37);
  const int actions[] = {1467, 1280, 1452};
  for (int i = 0; i < 3; ++i) {
    Check11[size_t(i)] = new QCheckBox(T(actions[i]), Frame37);
    l37->addWidget(Check11[size_t(i)], i, 0);
  }
  Label23 = new QLabel(Frame37);
  Label24 = new QLabel(T(1465), Frame37);
  Label25 = new QLabel(T(1466), Frame37);
  QLabel* labels[] = {Label23, Label24, Label25};
  for (int i = 0; i < 3; ++i) {
    Combo13[size_t(i)] = combo(Frame37, true);
    l37->addWidget(labels[i], i, 1);
    l37->addWidget(Combo13[size_t(i)], i, 2);
  }
  Command38 = button(T(1073), Frame37, 2065);
  l37->addWidget(Command38, 2, 3);
  g->addWidget(Frame19);
  g->addWidget(Frame37);
  g->addStretch(1);
}

void tracker2::buildSms() {
  QWidget* page = Frame1[6];
  auto* g = new QGridLayout(page);
  Frame11 = new QGroupBox(T(1292), page);
  auto* l11 = new QVBoxLayout(Frame11);
  Text7 = new QPlainTextEdit(Frame11);
  Label13 = new QLabel(T(1291), Frame11);
  Command15 = button(T(1073), Frame11, 2064);
  l11->addWidget(Text7);
  l11->addWidget(Label13);
  l11->addWidget(Command15, 0, Qt::AlignRight);
  Frame12 = new QGroupBox(T(1290), page);
  auto* l12 = new QHBoxLayout(Frame12);
  Combo6 = combo(Frame12, true);
  Command16 = button(T(1073), Frame12, 2064);
  l12->addWidget(Combo6);
  l12->addWidget(Command16);
  Frame17 = new QGroupBox(T(1289), page);
  auto* l17 = new QVBoxLayout(Frame17);
  Combo3 = combo(Frame17, false);
  TabStrip2 = new QTabBar(Frame17);
  TabStrip2->setExpanding(false);
  TabStrip2->addTab(T(1253) + u'1');
  TabStrip2->addTab(T(1253) + u'2');
  TabStrip2->addTab(T(1253) + QStringLiteral("3/") + T(1221));
  TabStrip2->addTab(T(1476));
  for (int i = 0; i < 4; ++i) TabStrip2->setTabData(i, QString::number(i + 1));
  l17->addWidget(Combo3);
  l17->addWidget(TabStrip2);
  for (int i = 0; i < 4; ++i) {
    Text9[size_t(i)] = new QPlainTextEdit(Frame17);
    Text9[size_t(i)]->setMinimumHeight(tw(1815) / 2);
    l17->addWidget(Text9[size_t(i)]);
  }
  Label1 = new QLabel(T(1294), Frame17);
  Label1->setAlignment(Qt::AlignCenter);
  Command13 = button(T(1073), Frame17);
  l17->addWidget(Label1);
  l17->addWidget(Command13, 0, Qt::AlignRight);
  g->addWidget(Frame11, 0, 0);
  g->addWidget(Frame12, 1, 0);
  g->addWidget(Frame17, 0, 1, 2, 1);
}

void tracker2::buildSecurity() {
  QWidget* page = Frame1[7];
  auto* g = new QHBoxLayout(page);
  Frame20 = new QGroupBox(T(420), page);
  auto* l20 = new QVBoxLayout(Frame20);
  Command23 = button(T(871) + QStringLiteral("..."), Frame20);
  l20->addWidget(Command23);
  l20->addStretch(1);
  Frame15 = new QGroupBox(T(1486), page);
  auto* l15 = new QGridLayout(Frame15);
  const int actions[] = {1215, 1213, 1487, 1513, 1520};
  for (int i = 0; i < 5; ++i) {
    Check15[size_t(i)] = new QCheckBox(T(actions[i]), Frame15);
    l15->addWidget(Check15[size_t(i)], i, 0, 1, 2);
  }
  Frame26 = new QGroupBox(T(1490), Frame15);
  auto* l26 = new QHBoxLayout(Frame26);
  for (int i = 0; i < 3; ++i) {
    Option2[size_t(i)] = new QRadioButton(T(1491 + i), Frame26);
    l26->addWidget(Option2[size_t(i)]);
  }
  l15->addWidget(Frame26, 5, 0, 1, 2);
  Label8 = new QLabel(T(1488) + QStringLiteral(" (") + T(717) + u')', Frame15);
  Label9 = new QLabel(T(1489) + QStringLiteral(" (") + T(717) + u')', Frame15);
  Combo14 = combo(Frame15, true);
  Combo15 = combo(Frame15, true);
  l15->addWidget(Label8, 6, 0);
  l15->addWidget(Combo14, 6, 1);
  l15->addWidget(Label9, 7, 0);
  l15->addWidget(Combo15, 7, 1);
  Command19 = button(T(1073), Frame15, 2065);
  l15->addWidget(Command19, 8, 1);
  g->addWidget(Frame20);
  g->addWidget(Frame15, 1);
}

void tracker2::buildWebsite() {
  QWidget* page = Frame1[8];
  auto* g = new QGridLayout(page);
  auto* modes = new QVBoxLayout;
  const int texts[] = {1238, 1239, 1372, 1445};
  for (int i = 0; i < 4; ++i) {
    Option3[size_t(i)] = new QRadioButton(T(texts[i]), page);
    modes->addWidget(Option3[size_t(i)]);
  }
  g->addLayout(modes, 0, 0, 1, 2);
  auto* side = new QVBoxLayout;
  TabStrip4 = new QTabBar(page);
  TabStrip4->setExpanding(false);
  TabStrip4->addTab(T(1449));
  TabStrip4->addTab(T(1193));
  TabStrip4->setTabData(0, QStringLiteral("0"));
  TabStrip4->setTabData(1, QStringLiteral("1"));
  side->addWidget(TabStrip4);
  Frame24[0] = new QGroupBox(page);
  auto* m = new QGridLayout(Frame24[0]);
  Option5[0] = new QRadioButton(QStringLiteral("GET"), Frame24[0]);
  Option5[1] = new QRadioButton(QStringLiteral("POST"), Frame24[0]);
  Label19[0] = new QLabel(T(1450), Frame24[0]);
  Label19[1] = new QLabel(T(1453) + QStringLiteral(" (") + T(56) + u')', Frame24[0]);
  Combo10 = combo(Frame24[0], true);
  Combo10->setToolTip(T(1451));
  Combo11 = combo(Frame24[0], true);
  Combo11->setToolTip(T(1454));
  Command36 = button(T(1073), Frame24[0], 2065);
  m->addWidget(Option5[0], 0, 0);
  m->addWidget(Option5[1], 1, 0);
  m->addWidget(Label19[0], 0, 1);
  m->addWidget(Combo10, 0, 2);
  m->addWidget(Label19[1], 1, 1);
  m->addWidget(Combo11, 1, 2);
  m->addWidget(Command36, 2, 2);
  Frame24[1] = new QGroupBox(page);
  auto* pl = new QHBoxLayout(Frame24[1]);
  Combo7 = combo(Frame24[1], true);
  Command25 = button(T(1073), Frame24[1], 2065);
  pl->addWidget(Combo7);
  pl->addWidget(Command25);
  side->addWidget(Frame24[0]);
  side->addWidget(Frame24[1]);
  Frame24[1]->hide();
  g->addLayout(side, 0, 2, 1, 2);
  Frame4 = new QGroupBox(T(1240), page);
  auto* l4 = new QHBoxLayout(Frame4);
  Label6 = new QLabel(QStringLiteral("http://"), Frame4);
  Text5 = box(Frame4, 120);
  l4->addWidget(Label6);
  l4->addWidget(Text5);
  Frame14 = new QGroupBox(T(1225) + QStringLiteral(" (") + T(56) + u')', page);
  auto* l14 = new QHBoxLayout(Frame14);
  Combo5 = combo(Frame14, true);
  l14->addWidget(Combo5);
  Command20 = button(T(1073), page, 2065);
  g->addWidget(Frame4, 1, 0, 1, 2);
  g->addWidget(Frame14, 1, 2);
  g->addWidget(Command20, 1, 3);
  Frame7 = new QGroupBox(T(1241), page);
  auto* l7 = new QVBoxLayout(Frame7);
  Combo4 = combo(Frame7, false);
  Text4 = new QPlainTextEdit(Frame7);
  Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  l7->addWidget(Combo4);
  l7->addWidget(Text4);
  g->addWidget(Frame7, 2, 0, 1, 4);
}

void tracker2::buildSimCard() {
  QWidget* page = Frame1[9];
  auto* g = new QVBoxLayout(page);
  Frame9 = new QGroupBox(page);
  auto* l9 = new QGridLayout(Frame9);
  Option4[0] = new QRadioButton(T(1205), Frame9);
  Option4[1] = new QRadioButton(T(1206), Frame9);
  Label10 = new QLabel(T(1204), Frame9);
  Text6 = box(Frame9, 4);
  Text6->setEchoMode(QLineEdit::Password);
  Command8 = button(T(1073), Frame9, 2065);
  for (QFrame*& line : Lines) {
    line = new QFrame(Frame9);
    line->setFrameShape(QFrame::HLine);
  }
  l9->addWidget(Option4[0], 0, 0);
  l9->addWidget(Option4[1], 1, 0);
  l9->addWidget(Lines[0], 1, 1);
  l9->addWidget(Lines[1], 0, 1);
  l9->addWidget(Lines[2], 0, 2);
  l9->addWidget(Label10, 1, 2);
  l9->addWidget(Text6, 1, 3);
  l9->addWidget(Command8, 1, 4);
  Frame16 = new QGroupBox(T(1012), page);
  auto* l16 = new QGridLayout(Frame16);
  Label14 = new QLabel(T(1300), Frame16);
  Label15 = new QLabel(T(1301), Frame16);
  Label16 = new QLabel(T(420), Frame16);
  const int lengths[] = {100, 50, 50};
  QLabel* labels[] = {Label14, Label15, Label16};
  for (int i = 0; i < 3; ++i) {
    Text8[size_t(i)] = box(Frame16, lengths[i]);
    l16->addWidget(labels[i], 0, i);
    l16->addWidget(Text8[size_t(i)], 1, i);
  }
  Text8[2]->setEchoMode(QLineEdit::Password);
  Command12 = button(T(1073), Frame16, 2065);
  l16->addWidget(Command12, 1, 3);
  Frame29 = new QGroupBox(T(1068), page);
  auto* l29 = new QHBoxLayout(Frame29);
  Check13 = new QCheckBox(T(1380), Frame29);
  Command28 = button(T(1073), Frame29);
  l29->addWidget(Check13, 1);
  l29->addWidget(Command28);
  g->addWidget(Frame9);
  g->addWidget(Frame16);
  g->addWidget(Frame29);
  g->addStretch(1);
}

void tracker2::buildSoftware() {
  QWidget* page = Frame1[10];
  auto* g = new QVBoxLayout(page);
  Frame13 = new QGroupBox(page);
  auto* l = new QGridLayout(Frame13);
  Text1 = box(Frame13);
  Text1->setReadOnly(true);
  Command17 = button(QString(), Frame13, 1001);
  Label11 = new QLabel(T(1092) + u':', Frame13);
  Label11->setFrameShape(QFrame::Box);
  Label12 = new QLabel(T(656) + u':', Frame13);
  Label12->setFrameShape(QFrame::Box);
  Check12 = new QCheckBox(T(1340), Frame13);
  Command18 = button(T(1073), Frame13, 2065);
  l->addWidget(Text1, 0, 0, 1, 2);
  l->addWidget(Command17, 0, 2);
  l->addWidget(Label11, 1, 0, 1, 3);
  l->addWidget(Label12, 2, 0, 1, 3);
  l->addWidget(Check12, 3, 0);
  l->addWidget(Command18, 3, 2);
  g->addWidget(Frame13);
  g->addStretch(1);
}

// ----------------------------------------------------------------------------------------
// Load

void tracker2::fillLists() {
  QStringList counts = steps(100, 900, 100) + steps(1000, 30000, 1000);
  counts << QStringLiteral("50000") << QStringLiteral("75000") << QStringLiteral("100000") << QStringLiteral("150000")
         << QStringLiteral("200000") << QStringLiteral("250000");
  {
    QSignalBlocker block(Combo1);
    fill(Combo1, counts);
  }
  Combo1->setEditText(QString::number(TrackerDownloadCount));
  fill(Combo6, numbers({3, 5, 10, 25, 35, 50, 75, 100}, true));
  fill(Combo8, numbers({1, 2, 3}));
  fill(Combo7, numbers({80, 8080}));
  for (QComboBox* c : {Combo4, Combo3}) Fill_Report_Field_List(c);
  fill(Combo2, numbers({1, 2, 3, 4, 5, 10, 15, 20, 30, 45, 60, 90}, true));
  fill(Combo5, numbers({5, 10, 15, 20, 30, 45, 60, 90, 120, 180, 240, 300, 360, 420, 480, 540, 600}));
  fill(Combo9, numbers({5, 10, 15, 20, 25, 30}, true));
  fill(Combo10, numbers({300, 600, 1000, 1500, 2000, 2500, 3000}, true));
  fill(Combo11, numbers({1, 2, 3, 5, 10, 15, 20, 25, 30, 40, 50, 60, 90, 120}, true));
  fill(Combo12, numbers({60, 90, 120, 180, 240, 300, 600, 1200, 1800, 3600}, true));
  fill(Combo13[0], QStringList{T(44)} + steps(45, 95, 5) + steps(100, 150, 10));
  fill(Combo13[1], QStringList{T(44)} + steps(5, 60, 5));
  fill(Combo13[2], QStringList{T(44)} + steps(1, 10, 1) + numbers({15, 30}));
  fill(Combo14, steps(3, 15, 1) + numbers({20, 30}));
  fill(Combo15, steps(3, 15, 1) + numbers({20, 30}));
  for (int i = 1; i <= 3; ++i) Combo16[size_t(i)]->setCurrentIndex(-1);
  for (QComboBox* c : Combo17) c->setCurrentIndex(-1);
}

void tracker2::load() {
  LinkKind = ConsoleLinkKind;
  switch (ConsoleLinkKind) {
    case 2: setWindowTitle(T(1303)); break;
    case 3: setWindowTitle(T(1012)); break;
    default: setWindowTitle(T(1086)); break;
  }
  if (ConsoleLinkKind == 2 || ConsoleLinkKind == 3 || SerialReceiveMode == ReceiveMode::TrackerPolling) Command24->hide();
  Label23->setText(T(1464) + QStringLiteral(" (") + (ImperialUnits ? T(58) : T(59)) + u')');
  check9Guard_ = true;
  Check9->setChecked(GenericRelays != 0);
  check9Guard_ = false;
  Fill_Relay_List();
  fillLists();
  Select_Message_Tab(0);
  Select_Page_Tab(0);
  Select_Sensor_Tab(0);
  TabStrip4->setCurrentIndex(0);
  Frame24[0]->show();
  Frame24[1]->hide();
  choose(Option1, 0);
  option1Click();
  Set_Log_Dates_Today();
  choose(Option3, 0);
  option3Click();
  Text10->setStyleSheet(QStringLiteral("background: transparent"));
  const bool liveCable = ConsoleLinkKind == 1 && SerialReceiveMode == ReceiveMode::TrackerPolling;
  if (liveCable || ConsoleLinkKind == 2) {
    VehicleSocket = 0;
    VehicleName.clear();
    ModelNumber = static_cast<std::uint8_t>(LiveTrackerModel & 0xFF);
    ModelName = Get_Tracker_Model_Name(ModelNumber);
    FirmwareText = QString::number(LiveTrackerFirmware);
    if (ConsoleLinkKind == 2) TabStrip1->removeTab(9);
    Set_Remote_Link_View();
  } else if (ConsoleLinkKind == 3) {
    VehicleSocket = DialogValue;
    VehicleName = DialogText;
    ModelNumber = static_cast<std::uint8_t>(DialogValue2 & 0xFF);
    ModelName = Get_Tracker_Model_Name(ModelNumber);
    FirmwareText = QString::number(DialogValue3);
    TabStrip1->removeTab(9);
    Set_Remote_Link_View();
  } else {
    Command1->setText(T(514));
    LinkAbortRequested = 0;
    LiveSource = 0;
    if (GpsPort == 0) GpsPort = 1;
    openConsolePort();
    ModelNumber = 0;
    setStatus(T(1218) + u'\r' + T(723) + QStringLiteral(" <") + T(514) + u'>');
    Enable_Console_Controls(false, true);
    CommPorts1->setEnabledState(true);
  }
  const QSize hint = sizeHint();
  setFixedSize(std::max(hint.width(), tw(9515)), std::max(hint.height(), tw(7000)));
  host_.ConsoleLinkKind = static_cast<std::int16_t>(LinkKind);
  host_.ConsoleSocket = VehicleSocket;
  host_.ConsoleModel = ModelNumber;
  host_.ConsoleFirmware = FirmwareText;
  host_.ConsoleModelName = ModelName;
  host_.ConsoleVehicleName = VehicleName;
  Open_Tracker_Console() = &host_;
  // Only the console's own vehicle may answer it through the server.
  if (TrackerServerCore* server = Running_Tracker_Server()) {
    const std::int32_t index = LinkKind == 3 ? server->Find_Vehicle_by_Socket(VehicleSocket) : 0;
    server->ConsoleVehicle = index > 0 ? server->Vehicles()[size_t(index - 1)].key : 0;
  }
  LinkAbortRequested = 0;
  DataModified = -1;
  ConsoleOpen = -1;
  DebugLogText.clear();
  Current() = this;
}

void tracker2::openConsolePort() {
  MSComm* port = dynamic_cast<MSComm*>(Main_Serial());
  CommPorts1->setEnabledState(true);
  CommPorts1->setBaudRateVisible(false);
  CommPorts1->MSCommObj = port;
  CommPorts1->CommPort = GpsPort;
  CommPorts1->setCommBaudRate(QStringLiteral("115200"));
  CommPorts1->CommAutoDetect = GpsPortAutoDetect != 0;
  if (!port || !CommPorts1->SearchPorts()) {
    CommPorts1->setEnabledState(false);
    return;
  }
  GpsPort = CommPorts1->CommPort;
  port->CommPort = GpsPort;
  port->Settings = QStringLiteral("115200,N,8,1");
  port->InputLen = 1;
  port->RThreshold = 1;
  port->DTREnable = false;
  SerialReceiveMode = ReceiveMode::ModemLines;
  if (!port->Set_Port_Open(true)) CommPorts1->setEnabledState(false);
}

void tracker2::setStatus(const QString& text) {
  Label5->setProperty("raw", text);
  Label5->setText(shown(text));
}

QString tracker2::Status_Text() const { return Label5->property("raw").toString(); }

ConsoleUnit tracker2::Unit() const {
  ConsoleUnit u;
  u.linkKind = ConsoleLinkKind;
  u.socket = VehicleSocket;
  u.model = ModelNumber;
  u.firmware = FirmwareText;
  u.imperial = ImperialUnits != 0;
  u.lengthUnitFactor = LengthUnitFactor > 0 ? LengthUnitFactor : 1000;
  return u;
}

// ----------------------------------------------------------------------------------------
// Handlers

void tracker2::connectHandlers() {
  connect(Command1, &QPushButton::clicked, this, [this] { Captura_Versao(); });
  connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
  connect(Command3, &QPushButton::clicked, this, [] {
    LinkAbortRequested = -1;
    QCoreApplication::processEvents();
    if (ProtocolLogOn) Write_Tracker_Log(QStringLiteral("Abort Pressed"));
  });
  connect(Command24, &QPushButton::clicked, this, [this] { Command24_Click(); });
  connect(CommPorts1, &CommPorts::PortSelected, this, [this](bool changed) {
    if (changed)
      GpsPort = CommPorts1->CommPort;
    else
      setStatus(T(528) + vb::Str(CommPorts1->CommPort) + u' ' + T(529));
  });
  connect(TabStrip1, &QTabBar::currentChanged, this, [this](int i) { Select_Page_Tab(i); });
  connect(TabStrip2, &QTabBar::currentChanged, this, [this](int i) { Select_Message_Tab(i); });
  connect(TabStrip3, &QTabBar::currentChanged, this, [this](int i) { Select_Sensor_Tab(i); });
  connect(TabStrip4, &QTabBar::currentChanged, this, [this](int i) {
    Frame24[0]->hide();
    Frame24[1]->hide();
    const int tag = TabStrip4->tabData(i).toString().toInt();
    if (tag >= 0 && tag <= 1) Frame24[size_t(tag)]->show();
  });
  connect(TabStrip5, &QTabBar::currentChanged, this, [this](int i) {
    Combo12->setEditText(TabStrip5->tabData(i).toString());
  });
  // Send buttons of the pages.
  const std::pair<QPushButton*, ConsoleButton> sends[] = {
      {Command5, ConsoleButton::AcquisitionRate}, {Command26, ConsoleButton::RtnRate},
      {Command27, ConsoleButton::Band},           {Command32, ConsoleButton::Shutdown},
      {Command29, ConsoleButton::ExternalDevice}, {Command40, ConsoleButton::TimeZone},
      {Command33, ConsoleButton::Odometer},       {Command34, ConsoleButton::Ignition},
      {Command35, ConsoleButton::SensorCounters}, {Command22, ConsoleButton::SensorEvents},
      {Command37, ConsoleButton::AdcIntervals},   {Command41, ConsoleButton::Accelerometer},
      {Command43, ConsoleButton::Tachometer},     {Command30, ConsoleButton::Activation},
      {Command38, ConsoleButton::SpeedAlarm},     {Command13, ConsoleButton::SmsText},
      {Command15, ConsoleButton::SmsPhones},      {Command16, ConsoleButton::SmsLimit},
      {Command23, ConsoleButton::Password},       {Command19, ConsoleButton::Jammer},
      {Command20, ConsoleButton::Website},        {Command25, ConsoleButton::WebPort},
      {Command36, ConsoleButton::WebMethod},      {Command8, ConsoleButton::SimPin},
      {Command12, ConsoleButton::GprsAccess},     {Command28, ConsoleButton::LoggerMode},
      {Command6, ConsoleButton::Buzzer},          {Command9, ConsoleButton::GpsOn},
      {Command10, ConsoleButton::ClearMemory},    {Command31, ConsoleButton::Reset},
      {Command42, ConsoleButton::Calibrate},
  };
  for (const auto& [b, which] : sends) {
    QPushButton* source = b;
    const ConsoleButton w = which;
    connect(source, &QPushButton::clicked, this, [this, source, w] { Run_Button(w, source); });
  }
  connect(Command7, &QPushButton::clicked, this, [this] { Erase_Points_Of_Interest(); });
  for (int i = 0; i < 2; ++i) connect(Relay[size_t(i)], &QPushButton::clicked, this, [this, i] { Relay_Click(i); });
  connect(ImageCombo1, &QComboBox::activated, this, [this](int i) { Relay_Key(ImageCombo1->itemData(i).toInt()); });
  // Transfers.
  connect(Command4, &QPushButton::clicked, this, [this] {
    LogDownloadRequest r;
    r.countText = Combo1->currentText();
    r.lastRecords = Option1[0]->isChecked();
    r.first = DTPicker1[0]->date();
    r.last = DTPicker1[1]->date();
    r.eventWaypoints = Check2[1]->isChecked();
    r.stopPoints = Check2[0]->isChecked();
    host_.ConsoleEventLog.clear();
    Download_Tracklogs(host_, r);
    DebugLogText = host_.ConsoleEventLog;
    DTPicker1[0]->setDate(r.first);
    DTPicker1[1]->setDate(r.last);
    if (!DebugLogText.isEmpty()) setStatus(QStringLiteral("Log Available!\r") + Status_Text());
  });
  connect(Command14, &QPushButton::clicked, this, [this] { Download_POIS(host_); });
  connect(Command11, &QPushButton::clicked, this, [this] { Upload_POIS(host_); });
  connect(Command18, &QPushButton::clicked, this, [this] { Upload_Software(host_, Text1->text(), Check12->isChecked()); });
  connect(Command17, &QPushButton::clicked, this, [this] {
    FileDialogRequest r;
    r.title = T(291);
    r.filter = QStringLiteral("Binary Files (*bin,*dwl)|*.bin;*.BIN;*.dwl;*.DWL|All Files (*.*)|*.*");
    r.fileMustExist = true;
    const FileDialogResult chosenFile = Current_Dialogs().File_Dialog(r);
    if (chosenFile.accepted && !chosenFile.files.isEmpty()) Choose_Firmware_File(chosenFile.files.first());
  });
  connect(Command39, &QPushButton::clicked, this, [this] {
    DialogValue = TabStrip5->currentIndex() < 1 ? 0 : 1;
    tracker2_adc dialog(this);
    dialog.exec();
  });
  // Input rules.
  connect(Check1, &QCheckBox::toggled, this, [this](bool on) { Enable_Band_Controls(on); });
  connect(Check5, &QCheckBox::toggled, this, [this](bool on) { Enable_Relay_Controls(on); });
  connect(Check9, &QCheckBox::toggled, this, [this](bool on) {
    if (check9Guard_) return;
    GenericRelays = on ? -1 : 0;
    Fill_Relay_List();
  });
  for (QCheckBox* c : Check10)
    connect(c, &QCheckBox::toggled, this, [this] {
      if (check10Guard_) return;
      const int i = TabStrip3->currentIndex();
      if (i >= 0) TabStrip3->setTabData(i, QString::number(Get_Sensor_Event_Byte()));
    });
  for (int i = 0; i < 7; ++i)
    connect(Check14[size_t(i)], &QCheckBox::toggled, this, [this, i](bool on) {
      if (on) check14Click(i);
    });
  connect(Combo1, &QComboBox::editTextChanged, this, [this] { combo1Change(); });
  connect(Combo2, &QComboBox::editTextChanged, this, [this](const QString& t) {
    if (t.size() > 5) Combo2->setEditText(t.right(5));
  });
  connect(Combo9, &QComboBox::editTextChanged, this, [this](const QString& t) {
    if (t.size() > 4) Combo9->setEditText(t.right(4));
  });
  connect(Combo3, &QComboBox::activated, this, [this](int i) { Insert_Report_Field(Combo3, i); });
  connect(Combo4, &QComboBox::activated, this, [this](int i) { Insert_Report_Field(Combo4, i); });
  connect(Combo12, &QComboBox::editTextChanged, this, [this](const QString& t) {
    const int i = TabStrip5->currentIndex();
    if (i >= 0) TabStrip5->setTabData(i, t);
  });
  for (QRadioButton* o : Option1) connect(o, &QRadioButton::toggled, this, [this] { option1Click(); });
  for (QRadioButton* o : Option3) connect(o, &QRadioButton::toggled, this, [this] { option3Click(); });
  for (QRadioButton* o : Option4) connect(o, &QRadioButton::toggled, this, [this] { option4Click(); });
  for (QRadioButton* o : Option5) connect(o, &QRadioButton::toggled, this, [this] { option5Click(); });
  for (int i = 0; i < 3; ++i)
    connect(Option8[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) option8Click(i);
    });
  const char* const multipliers[] = {"30", "20", "15"};
  for (int i = 0; i < 3; ++i)
    connect(Option10[size_t(i)], &QRadioButton::toggled, this, [this, i, multipliers](bool on) {
      if (on) Text19->setText(QString::fromLatin1(multipliers[i]));
    });
  // Character filters.
  connect(Text6, &QLineEdit::textChanged, this, [this](const QString& t) {
    const QString f = Filter_Pin_Text(t);
    if (f != t) {
      const int caret = Text6->cursorPosition();
      Text6->setText(f);
      Text6->setCursorPosition(std::min<int>(caret, static_cast<int>(f.size())));
    }
  });
  connect(Text7, &QPlainTextEdit::textChanged, this, [this] { filterPlain(Text7, &Filter_Phone_Text, 210); });
  for (QPlainTextEdit* e : Text9)
    connect(e, &QPlainTextEdit::textChanged, this, [e] { filterPlain(e, &Filter_Message_Text, 120); });
  connect(Text4, &QPlainTextEdit::textChanged, this, [this] { filterPlain(Text4, nullptr, 250); });
}

bool tracker2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label5 && event->type() == QEvent::MouseButtonDblClick) {
    Label5_DblClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void tracker2::option1Click() {
  Combo1->setEnabled(Option1[0]->isChecked());
  DTPicker1[0]->setEnabled(Option1[1]->isChecked());
  DTPicker1[1]->setEnabled(Option1[1]->isChecked());
}

void tracker2::option3Click() {
  const bool on = Option3[1]->isChecked() || Option3[2]->isChecked() || Option3[3]->isChecked();
  enable({Frame4, Frame7, Frame14, TabStrip4, Combo4, Combo5, Combo7, Combo10, Combo11, Option5[0], Option5[1],
              Command25, Command36, Text4, Text5, Label6, Label19[0], Label19[1]},
             on);
}

void tracker2::option5Click() {
  const bool post = Option5[1]->isChecked();
  enable({Label19[0], Label19[1], Combo10, Combo11}, post);
}

void tracker2::option4Click() {
  const bool pin = Option4[1]->isChecked();
  enable({Label10, Text6}, pin);
  for (QFrame* l : Lines) l->setEnabled(pin);
}

void tracker2::option8Click(int index) {
  if (index == 2) return;
  for (int i = 0; i < 4; ++i) {
    Check16[size_t(i)]->setChecked(false);
    if (i > 0) Combo16[size_t(i)]->setCurrentIndex(0);
    Combo17[size_t(i)]->setCurrentIndex(0);
    Text2[size_t(i)]->setText(QStringLiteral("0"));
  }
  if (index == 1) {
    Check16[1]->setChecked(true);
    Text2[1]->setText(QLocale().toString(1.5, 'f', 2));
  }
}

void tracker2::check14Click(int index) {
  if (index != 0 && index != 5 && index != 6) return;
  for (int other : {0, 5, 6})
    if (other != index) Check14[size_t(other)]->setChecked(false);
}

void tracker2::combo1Change() {
  const QString t = Combo1->currentText();
  const auto n = Whole32(Number_Of_Text(t));
  if (n && *n >= 0 && *n <= 500015) {
    TrackerDownloadCount = *n;
    return;
  }
  QSignalBlocker block(Combo1);
  Combo1->setEditText(QString::number(TrackerDownloadCount));
}

void tracker2::Insert_Report_Field(QComboBox* combo, int index) {
  if (fieldGuard_ || index < 0) return;
  const QString token = Report_Field_Token(combo->itemData(index).toInt());
  QPlainTextEdit* target = Text4;
  if (combo == Combo3) {
    const int slot = TabStrip2->tabData(std::max(0, TabStrip2->currentIndex())).toString().toInt() - 1;
    if (slot < 0 || slot > 3) return;
    target = Text9[size_t(slot)];
  }
  QTextCursor c = target->textCursor();
  const int old = c.position();
  c.insertText(token);
  target->setFocus();
  // The caret lands seven characters after where it stood, as the unit's manual describes.
  QTextCursor after = target->textCursor();
  after.setPosition(std::min<int>(old + 7, static_cast<int>(target->toPlainText().size())));
  target->setTextCursor(after);
}

// ----------------------------------------------------------------------------------------
// Tabs and gating

void tracker2::Select_Page_Tab(int index) {
  if (index < 0 || index >= TabStrip1->count()) return;
  const int page = TabStrip1->tabData(index).toInt();
  if (page >= 1 && page <= 11) Pages->setCurrentWidget(Frame1[size_t(page - 1)]);
  if (TabStrip1->currentIndex() != index) TabStrip1->setCurrentIndex(index);
}

void tracker2::Select_Message_Tab(int index) {
  const int tag = TabStrip2->tabData(std::max(0, index)).toString().toInt();
  for (QPlainTextEdit* e : Text9) e->hide();
  if (tag >= 1 && tag <= 4) Text9[size_t(tag - 1)]->show();
}

void tracker2::Select_Sensor_Tab(int index) {
  auto* grid = static_cast<QGridLayout*>(Frame18->layout());
  for (QCheckBox* c : Check10) grid->removeWidget(c);
  grid->removeWidget(Command22);
  const bool movement = index == 7;
  // Rows: bits 0, 1, 2, 3 on the left, 4 to 7 on the right; on the movement tab the bit-3
  // box takes bit 1's row.
  grid->addWidget(Check10[0], 0, 0);
  if (movement) {
    grid->addWidget(Check10[3], 1, 0);
  } else {
    grid->addWidget(Check10[1], 1, 0);
    grid->addWidget(Check10[2], 2, 0);
    grid->addWidget(Check10[3], 3, 0);
  }
  for (int i = 4; i < 8; ++i) grid->addWidget(Check10[size_t(i)], i - 4, 1);
  grid->addWidget(Command22, 4, 1, Qt::AlignRight);
  for (int i : {1, 2, 4, 5, 6}) Check10[size_t(i)]->setVisible(!movement);
  Check10[2]->setEnabled(index == 0);
  Show_Sensor_Event_Byte(static_cast<int>(Number_Of_Text(TabStrip3->tabData(std::max(0, index)).toString())));
}

void tracker2::Show_Sensor_Event_Byte(int value) {
  check10Guard_ = true;
  for (int i = 0; i < 8; ++i) Check10[size_t(i)]->setChecked(((value >> i) & 1) != 0);
  check10Guard_ = false;
}

int tracker2::Get_Sensor_Event_Byte() const {
  int v = 0;
  for (int i = 0; i < 8; ++i)
    if (Check10[size_t(i)]->isChecked()) v |= 1 << i;
  return v;
}

void tracker2::Enable_Console_Controls(bool enabled, bool keepReadButtons) {
  for (QWidget* f : Frame1) f->setEnabled(enabled);
  const bool keep = keepReadButtons ? true : enabled;
  Command1->setEnabled(keep);
  Command2->setEnabled(keep);
  enable({Frame2, Command4, Option1[0], Option1[1], Check2[0], Check2[1], Label4}, enabled);
  if (enabled)
    option1Click();
  else
    enable({Combo1, DTPicker1[0], DTPicker1[1]}, false);
  enable({Frame32, Text13, Command33, Frame34, Text14[0], Text14[1], Text14[2], Text15, Command34, Label18[0],
              Label18[1], Frame35, Command35},
             enabled);
  enableAll(Label17, enabled);
  enableAll(Text16, enabled);
  enable({Frame27, Frame28, Combo8, Command26}, enabled);
  enable({Check5, Frame10}, enabled);
  Enable_Relay_Controls(enabled);
  enable({Frame6, Command14, Command11, Command7, Label2, Frame8, Command9, Command6, Frame31, Command31}, enabled);
  Enable_Security_Controls(enabled);
  Enable_Website_Controls(enabled);
  enable({Frame3, Frame22, Combo2, Command5, Command10, Frame23, Check1}, enabled);
  Enable_Band_Controls(enabled);
  enable({Frame21, Combo9, Command32, Frame39, Text18, Label26, Command40, Frame30, Command29}, enabled);
  enableAll(Option7, enabled);
  Enable_SIM_Card_Controls(enabled);
  Enable_Software_Controls(enabled);
  Enable_SMS_Controls(enabled);
  enable({Frame25, Text10, Command22, Command37, Frame36, Label21, Label22, Command39}, enabled);
  enableAll(Check10, enabled);
  enable({Frame41, Label27, Command41, Command42, Frame40, Command43, Label29, Text3}, enabled);
  enableAll(Option8, enabled);
  enableAll(Check16, enabled);
  enable({Combo16[1], Combo16[2], Combo16[3]}, enabled);
  enableAll(Combo17, enabled);
  enableAll(Label28, enabled);
  enableAll(Text2, enabled);
  enableAll(Option9, enabled);
  enableAll(Option10, enabled);
  enable({Frame18, Frame19, Text11, Text12, Text20, Text21, Label7, Label20, Label30, Frame43, Command30, Frame38,
              Text17, Frame37, Label23, Label24, Label25, Command38},
             enabled);
  enableAll(Check14, enabled);
  enableAll(Check11, enabled);
  enableAll(Combo13, enabled);
  // The sensor-1-only box keeps its tab rule.
  if (enabled) Check10[2]->setEnabled(TabStrip3->currentIndex() == 0);
  if (CommPorts1->isVisibleTo(this)) CommPorts1->setEnabledState(keep);
  if (ConsoleLinkKind == 1) Command24->setEnabled(enabled);
  if (!keepReadButtons && !enabled) Command3->setFocus();
}

void tracker2::Enable_Security_Controls(bool enabled) {
  enable({Frame20, Frame26, Command23, Command19}, enabled);
  enableAll(Check15, enabled);
  enableAll(Option2, enabled);
  enable({Combo14, Combo15, Label8, Label9, Frame15}, enabled);
}

void tracker2::Enable_Website_Controls(bool enabled) {
  enableAll(Option3, enabled);
  Command20->setEnabled(enabled);
  if (enabled) {
    option3Click();
    option5Click();
  } else {
    enable({Frame4, Frame7, Frame14, TabStrip4, Combo4, Combo5, Combo7, Combo10, Combo11, Option5[0], Option5[1],
                Text4, Text5, Label6, Command25, Label19[0], Label19[1], Command36},
               false);
  }
}

void tracker2::Enable_SIM_Card_Controls(bool enabled) {
  enable({Option4[0], Option4[1], Command8, Frame9}, enabled);
  if (enabled) {
    option4Click();
  } else {
    enable({Label10, Text6}, false);
    for (QFrame* l : Lines) l->setEnabled(false);
  }
  enable({Command12, Frame16, Label14, Label15, Label16, Text8[0], Text8[1], Text8[2], Frame29, Check13, Command28},
             enabled);
}

void tracker2::Enable_Software_Controls(bool enabled) {
  enable({Command17, Label11, Label12, Check12}, enabled);
  const bool file = enabled && !Text1->text().isEmpty();
  enable({Text1, Command18}, file);
}

void tracker2::Enable_SMS_Controls(bool enabled) {
  enable({Frame11, Frame12, Frame17, Text7, Label1, Label13, Command15, Command16, Combo3, Combo6, Command13}, enabled);
  enableAll(Text9, enabled);
}

void tracker2::Enable_Band_Controls(bool enabled) {
  const bool on = enabled && Check1->isChecked();
  Option6[0]->setEnabled(on && Option6Tag[0] != QLatin1String("1"));
  Option6[1]->setEnabled(on && Option6Tag[1] != QLatin1String("1"));
  Option6[2]->setEnabled(on);
  Command27->setEnabled(on);
}

void tracker2::Enable_Relay_Controls(bool enabled) {
  const bool on = enabled && Check5->isChecked();
  enable({ImageCombo1, Relay[0], Relay[1], Label3[0], Label3[1], Check9}, on);
}

void tracker2::Set_Remote_Link_View() {
  CommPorts1->hide();
  FirmwareText = Firmware_Text_From_Number(FirmwareText);
  setStatus(ModelName + u'\r' + T(20) + u' ' + FirmwareText);
  Command1->setText(T(1258));
  Enable_Band_Controls(Check1->isEnabled());
  Enable_Relay_Controls(false);
}

void tracker2::Fill_Relay_List() {
  ImageCombo1->clear();
  Relay[0]->setIcon(Resource_Picture(2053));
  Relay[1]->setIcon(Resource_Picture(2054));
  for (const RelayItem& item : Relay_Function_List(GenericRelays != 0))
    ImageCombo1->addItem(Resource_Picture(item.picture), item.text, item.key);
  ImageCombo1->setCurrentIndex(0);
}

// ----------------------------------------------------------------------------------------
// Values

ConsolePageValues tracker2::Page_Values() const {
  ConsolePageValues v;
  v.acquisitionRate = Combo2->currentText();
  v.rtnRate = Combo8->currentText();
  v.bandOption = chosen(Option6);
  v.shutdown = Combo9->currentText();
  v.deviceOption = chosen(Option7);
  v.timeZone = Text18->text();
  v.odometer = Text13->text();
  for (size_t i = 0; i < 3; ++i) v.hourMeter[i] = Text14[i]->text();
  v.ignitionCount = Text15->text();
  for (size_t i = 0; i < 7; ++i) v.sensorCounters[i] = Text16[i]->text();
  for (int i = 0; i < 8; ++i) v.sensorTags[size_t(i)] = TabStrip3->tabData(i).toString();
  for (int i = 0; i < 2; ++i) v.adcTags[size_t(i)] = TabStrip5->tabData(i).toString();
  for (size_t i = 0; i < 4; ++i) {
    v.accelAxes[i] = Check16[i]->isChecked();
    v.accelValueKind[i] = i == 0 ? 0 : Combo16[i]->currentIndex();
    v.accelComparison[i] = Combo17[i]->currentIndex();
    v.accelThresholds[i] = Text2[i]->text();
  }
  v.tachoOption = chosen(Option9);
  v.tachoMultiplier = Text19->text();
  v.tachoRpm = Text3->text();
  for (size_t i = 0; i < 7; ++i) v.activation[i] = Check14[i]->isChecked();
  v.period = Text11->text();
  v.duration = Text12->text();
  v.adcThreshold1 = Text20->text();
  v.adcThreshold2 = Text21->text();
  for (size_t i = 0; i < 3; ++i) {
    v.speedActions[i] = Check11[i]->isChecked();
    v.speed[i] = Combo13[i]->currentText();
  }
  v.smsSlotTag = TabStrip2->tabData(std::max(0, TabStrip2->currentIndex())).toString();
  for (size_t i = 0; i < 4; ++i) v.smsTexts[i] = plain(Text9[i]);
  v.phones = plain(Text7);
  v.smsLimit = Combo6->currentText();
  for (size_t i = 0; i < 5; ++i) v.jamActions[i] = Check15[i]->isChecked();
  v.jamMinimum = Combo14->currentText();
  v.jamMaximum = Combo15->currentText();
  v.jamSensitivity = chosen(Option2);
  v.websiteOption = chosen(Option3);
  v.host = Text5->text();
  v.broadcastRate = Combo5->currentText();
  v.page = plain(Text4);
  v.webPort = Combo7->currentText();
  v.webMethod = chosen(Option5);
  v.recoveryPoints = Combo10->currentText();
  v.recoveryRate = Combo11->currentText();
  v.simPinOption = chosen(Option4);
  v.pin = Text6->text();
  for (size_t i = 0; i < 3; ++i) v.access[i] = Text8[i]->text();
  v.loggerWithoutSim = Check13->isChecked();
  return v;
}

void tracker2::Write_Back(const ConsolePageValues& v) {
  setPlain(Text7, v.phones);
  if (Text5->text() != v.host) Text5->setText(v.host);
  setPlain(Text4, v.page);
  if (Text11->text() != v.period) Text11->setText(v.period);
  if (Text12->text() != v.duration) Text12->setText(v.duration);
  for (size_t i = 0; i < 3; ++i)
    if (Text8[i]->text() != v.access[i]) Text8[i]->setText(v.access[i]);
}

void tracker2::Show_Config_View(const ConsoleConfigView& v) {
  Combo2->setEditText(v.acquisitionRate);
  Label2->setText(v.poiCount.isEmpty() ? T(1222) + QStringLiteral(": ") : v.poiCount);
  Label4->setText(v.memory.isEmpty() ? T(1089) + QStringLiteral(": ") : v.memory);
  if (LinkKind == 1) choose(Option4, v.simPinOption);
  option4Click();
  Text10->setText(v.imei);
  Combo8->setCurrentIndex(Combo8->findText(QString::number(v.rtnRate)));
  Option6Tag = v.bandTags;
  choose(Option6, v.bandOption);
  Check1->setChecked(v.bandChangeEnabled);
  Check13->setChecked(v.loggerWithoutSim);
  choose(Option7, v.deviceOption);
  for (size_t i = 0; i < 7; ++i) Check14[i]->setChecked(v.activation[i]);
  Text11->setText(v.period);
  Text12->setText(v.duration);
  Combo9->setEditText(v.shutdown);
  for (int i = 0; i < 8; ++i) TabStrip3->setTabData(i, QString::number(v.sensorTags[size_t(i)]));
  Text13->setText(v.odometer);
  for (size_t i = 0; i < 3; ++i) Text14[i]->setText(v.hourMeter[i]);
  Text15->setText(v.ignitionCount);
  choose(Option5, v.webMethodOption);
  Combo10->setEditText(v.recoveryPoints);
  Combo11->setEditText(v.lostRate);
  for (int i = 0; i < 2; ++i) TabStrip5->setTabData(i, v.adcPeriods[size_t(i)] == 0 ? T(44) : QString::number(v.adcPeriods[size_t(i)]));
  for (size_t i = 0; i < 3; ++i) Check11[i]->setChecked(v.speedActions[i]);
  Combo13[0]->setEditText(v.speedMax);
  Combo13[1]->setEditText(v.speedTolerance);
  Combo13[2]->setEditText(v.speedRecurrence);
  Text17->setText(v.driverKey);
  Text18->setText(v.timeZone);
  for (size_t i = 0; i < 5; ++i) Check15[i]->setChecked(v.jamActions[i]);
  Combo14->setEditText(v.jamMinimum);
  Combo15->setEditText(v.jamMaximum);
  // The read numbers the sensitivity from high to low; the options run from low to high.
  choose(Option2, v.jamSensitivityOption < 0 ? -1 : 2 - v.jamSensitivityOption);
  for (size_t i = 0; i < 4; ++i) {
    Check16[i]->setChecked(v.accelAxes[i]);
    if (i > 0) Combo16[i]->setCurrentIndex(v.accelValueKind[i]);
    Combo17[i]->setCurrentIndex(v.accelComparison[i]);
    Text2[i]->setText(v.accelThresholds[i]);
  }
  {
    // Showing the read's preset must not reset the axis rows it just filled.
    std::array<QSignalBlocker, 3> block{QSignalBlocker(Option8[0]), QSignalBlocker(Option8[1]), QSignalBlocker(Option8[2])};
    choose(Option8, v.accelOption);
  }
  choose(Option9, v.tachoOption);
  {
    std::array<QSignalBlocker, 3> block{QSignalBlocker(Option10[0]), QSignalBlocker(Option10[1]),
                                        QSignalBlocker(Option10[2])};
    choose(Option10, v.cylinderOption);
  }
  Text19->setText(v.tachoMultiplier);
  Text3->setText(v.tachoRpm);
  Text20->setText(v.ignitionThreshold1);
  Text21->setText(v.ignitionThreshold2);
  choose(Option3, v.websiteOption < 0 ? 0 : v.websiteOption);
  Combo7->setEditText(v.webPort);
  Combo5->setEditText(v.broadcastRate);
  Text5->setText(v.host);
  setPlain(Text4, v.page);
  Combo6->setEditText(v.smsLimit);
  setPlain(Text7, v.phones);
  for (size_t i = 0; i < 4; ++i) setPlain(Text9[i], v.smsTexts[i]);
  for (size_t i = 0; i < 7; ++i) Text16[i]->setText(v.sensorCounters[i]);
  for (size_t i = 0; i < 3; ++i) Text8[i]->setText(v.access[i]);
  const int sensorTab = std::clamp(v.sensorTab > 0 ? v.sensorTab - 1 : 0, 0, 7);
  if (TabStrip3->currentIndex() != sensorTab)
    TabStrip3->setCurrentIndex(sensorTab);
  else
    Select_Sensor_Tab(sensorTab);
  Combo12->setEditText(TabStrip5->tabData(std::max(0, TabStrip5->currentIndex())).toString());
}

// ----------------------------------------------------------------------------------------
// Commands

void tracker2::Captura_Versao() {
  readPending_ = true;
  ::Captura_Versao(host_, view_, static_cast<std::uint8_t>(ConsoleLinkKind));
  readPending_ = false;
  ModelNumber = host_.ConsoleModel;
  FirmwareText = host_.ConsoleFirmware;
  ModelName = host_.ConsoleModelName;
  VehicleName = host_.ConsoleVehicleName;
}

void tracker2::Run_Button(ConsoleButton which, QPushButton* source) {
  if (which == ConsoleButton::ClearMemory && Show_Message(126, QString()) != MsgAnswer::Yes) return;
  if (which == ConsoleButton::Calibrate && Show_Message(141, QString()) != MsgAnswer::Yes) return;
  ConsolePageValues v = Page_Values();
  if (which == ConsoleButton::Password) {
    DialogValue2 = 6;
    DialogValue = 3;
    DialogText.clear();
    Show_Password_Dialog(this);
    v.newPassword = DialogText;
    DialogText.clear();
  }
  const ConsoleUnit unit = Unit();
  ConsoleCommand c = Build_Console_Command(which, v, unit);
  Write_Back(v);
  if (c.ignored) return;
  if (c.message) {
    Show_Message(c.message, c.extra);
    return;
  }
  QPointer<QPushButton> guard(source);
  QPointer<tracker2> self(this);
  if (c.disables && source) source->setEnabled(false);
  bool sent = false;
  if (c.send) sent = c.send();
  if (c.waitAfterPacket > 0) Console_Wait_Seconds(c.waitAfterPacket);
  if (!self) return;
  if (which == ConsoleButton::Reset && unit.linkKind != 1 && sent) {
    // Shown by the console itself on the frame links, only when the frame went out.
    if (ConsoleOpen) Show_Tracker_Status(30, host_.Status_Label());
    if (RemoteConsoleStatus* remote = Open_Remote_Console(); remote && LiveSource < 6)
      Show_Tracker_Status(30, remote->Status_Label());
  }
  if (c.waitAlways > 0) Console_Wait_Seconds(c.waitAlways);
  if (!self) return;
  if (guard && c.disables) guard->setEnabled(true);
  if (guard && (which == ConsoleButton::Jammer || which == ConsoleButton::Accelerometer ||
                which == ConsoleButton::Calibrate || which == ConsoleButton::Tachometer))
    guard->setFocus();
}

void tracker2::Relay_Click(int index) {
  const bool safeStop = index == 0;
  switch (ConsoleLinkKind) {
    case 1: Send_Relay_AT_Command(0, safeStop ? 1 : 0); break;
    case 2: Send_Plain_Command_Packet(0, safeStop ? 65 : 64); break;
    case 3:
      if (serverReaches(VehicleSocket)) Send_Plain_Command_Packet(VehicleSocket, safeStop ? 65 : 64);
      break;
    default: break;
  }
}

void tracker2::Relay_Key(int key) {
  switch (ConsoleLinkKind) {
    case 1: {
      std::uint8_t relay = 0, state = 0;
      if (Relay_Of_Key(key, relay, state)) Send_Relay_AT_Command(relay, state);
      break;
    }
    case 2: Send_Relay_Key_Packet(0, key); break;
    case 3:
      if (serverReaches(VehicleSocket)) Send_Relay_Key_Packet(VehicleSocket, key);
      break;
    default: break;
  }
}

void tracker2::Erase_Points_Of_Interest() {
  const bool oldUnit = Old_Poi_Unit(ModelNumber, FirmwareText);
  QPointer<tracker2> self(this);
  if (!oldUnit) Enable_Console_Controls(false, false);
  bool erased = false;
  switch (ConsoleLinkKind) {
    case 1: {
      Send_POI_Erase_AT_Command(oldUnit ? 0 : 1);
      // The sender shows the count 0 only after the unit's "+WPT: 0".
      erased = Label2->text().endsWith(QLatin1String(": 0"));
      break;
    }
    case 2: Send_Plain_Command_Packet(0, 77); break;
    case 3:
      setStatus(QStringLiteral("\r") + T(406) + QStringLiteral("..."));
      if (serverReaches(VehicleSocket)) Send_Plain_Command_Packet(VehicleSocket, oldUnit ? 77 : 80);
      break;
    default: break;
  }
  if (oldUnit) return;
  Console_Wait_Seconds(15);
  if (!self) return;
  Enable_Console_Controls(true, false);
  if (ConsoleLinkKind == 1 && erased) Show_Tracker_Status(18, host_.Status_Label());
}

bool tracker2::Choose_Firmware_File(const QString& path) {
  if (path.isEmpty()) return false;
  const QString ext = QFileInfo(path).suffix().toUpper();
  if (ext != QLatin1String("DWL") && ext != QLatin1String("BIN")) return false;
  FirmwareImage image;
  if (ext == QLatin1String("DWL")) {
    Label11->setText(Firmware_Model_Text(image));
    Label12->setText(Firmware_Version_Text(image));
  } else {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (f.size() > kFirmwareMaxFileSize) return false;
    const QByteArray bytes = f.readAll();
    QString problem;
    if (!Read_Firmware_Image(bytes, true, image, problem)) return false;
    Label11->setText(Firmware_Model_Text(image));
    Label12->setText(Firmware_Version_Text(image));
    if (!Firmware_Fits_Model(image, ModelNumber)) {
      Show_Message(125, QString());
      return false;
    }
  }
  Text1->setText(path);
  Enable_Software_Controls(true);
  return true;
}

void tracker2::Fill_Report_Field_List(QComboBox* combo) {
  combo->clear();
  for (const ReportField& f : Report_Field_Catalogue()) combo->addItem(f.text, f.code);
  fieldGuard_ = true;
  combo->setCurrentIndex(0);
  fieldGuard_ = false;
}

void tracker2::Set_Log_Dates_Today() {
  for (QDateEdit* d : DTPicker1) d->setDate(QDate::currentDate());
}

void tracker2::Show_Debug_Log() {
  const QString path = TempFolder + QStringLiteral("debug.txt");
  QString error;
  if (Write_File_Atomically(path, (DebugLogText + QStringLiteral("\r\n")).toUtf8(), &error, OldFile::Drop)) Open_Document(path);
}

void tracker2::Label5_DblClick() {
  if (!DebugLogText.isEmpty() && Status_Text().contains(QLatin1String("Log Available!"))) {
    Show_Debug_Log();
    return;
  }
  Service_Entry(Input_Box(QStringLiteral("Secutity InputBox\r\nEnter the Code."), QStringLiteral("Activating Log File")));
}

void tracker2::Service_Entry(const QString& answer) {
  const QString prefix = GetSetting(QStringLiteral("Quillorant"), QStringLiteral("Tracker"),
                                    QStringLiteral("ServicePrefix"), QStringLiteral("&&&;"));
  const QString logCode = GetSetting(QStringLiteral("Quillorant"), QStringLiteral("Tracker"),
                                     QStringLiteral("ServiceLogCode"), QStringLiteral("&&&;JUNIPER"));
  const ServiceRequest r = Parse_Service_Code(answer, prefix, logCode);
  switch (r.kind) {
    case ServiceRequest::Kind::DebugLevel: Send_Debug_Mode(Unit(), r.level); break;
    case ServiceRequest::Kind::SerialNumber: {
      // A new serial number is the unit's identity on the server: the user confirms it.
      const QString text = QStringLiteral("Change the unit's serial number?\r\nOld: %1\r\nNew: %2,%3")
                               .arg(host_.ConsoleSerialNumber.isEmpty() ? QStringLiteral("?") : host_.ConsoleSerialNumber)
                               .arg(r.first)
                               .arg(r.second);
      if (Msg_Box(text, MsgStyle::YesNo + MsgStyle::Exclamation + MsgStyle::DefaultButton2, Product_Title()) !=
          MsgAnswer::Yes)
        return;
      Write_Tracker_Log(QStringLiteral("Serial number change to %1,%2").arg(r.first).arg(r.second));
      Send_Serial_Number(Unit(), r.first, r.second);
      break;
    }
    case ServiceRequest::Kind::ProtocolLog:
      if (ProtocolLogOn) Close_Protocol_Log();
      if (Open_Protocol_Log()) setStatus(QStringLiteral("Log File\rActivated"));
      break;
    case ServiceRequest::Kind::None: break;
  }
}

void tracker2::Command24_Click() {
  if (LiveSource != 0 && LiveSource != 6) return;
  LiveTrackerModel = ModelNumber;
  LiveTrackerFirmware = static_cast<std::int16_t>(std::lround(Firmware_Value(FirmwareText) * 10));
  SerialReceiveMode = ReceiveMode::TrackerPolling;
  LiveSource = 5;
  handedToNavigation_ = true;
  accept();
  Start_Laid_Out_Navigation();
}

void tracker2::done(int result) {
  unload();
  QDialog::done(result);
}

void tracker2::unload() {
  if (unloaded_) return;
  unloaded_ = true;
  combo1Change();
  DebugLogText.clear();
  if (LinkKind == 1) {
    if (ProtocolLogOn) Close_Protocol_Log();
    if (LiveSource == 0)
      if (SerialDevice* port = Main_Serial(); port && port->Is_Open())
        if (auto* ms = dynamic_cast<MSComm*>(port)) ms->Set_Port_Open(false);
  }
  if (Open_Tracker_Console() == &host_) Open_Tracker_Console() = nullptr;
  if (Running_Tracker_Server()) Running_Tracker_Server()->ConsoleVehicle = 0;
  ConsoleOpen = 0;
}

// ----------------------------------------------------------------------------------------

void Show_Tracker_Console(QWidget* owner) {
  tracker2 w(owner);
  w.exec();
}

void tracker2::Host::Set_Status_Text(const QString& text) { window_.setStatus(text); }
void tracker2::Host::Set_Memory_Text(const QString& text) { window_.Label4->setText(text); }
void tracker2::Host::Set_Poi_Count_Text(const QString& text) { window_.Label2->setText(text); }

void tracker2::Host::Enable_Controls(bool enabled, bool keepReadButtons) {
  if (enabled && window_.readPending_) {
    window_.readPending_ = false;
    window_.ModelNumber = ConsoleModel;
    window_.FirmwareText = ConsoleFirmware;
    window_.ModelName = ConsoleModelName;
    window_.VehicleName = ConsoleVehicleName;
    window_.Show_Config_View(window_.view_);
  }
  window_.Enable_Console_Controls(enabled, keepReadButtons);
}

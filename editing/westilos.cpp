/*
 * Edits one waypoint style in a dialog with a live sample. WaypointStyleEditor loads the style
 * numbered DialogStyle into its copy, the setters change single bits or fields of that copy, and
 * OK stores it and puts the resulting number back into DialogStyle. The controls of westilos call
 * the setters and then repaint StylePreview, which draws straight from the copy. In the other
 * direction ShowCurrentStyle sets the controls from the copy, with refreshing_ raised so that
 * their signals do not write back. Two free functions turn a style into a 64-byte record and back.
 */
#include "editing/westilos.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>

#include "core/colours.h"
#include "core/dialog_slots.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "core/main_window.h"
#include "lang/texts.h"
#include "render/layers.h"

namespace {

// Copies the bytes of v in the machine's own byte order. memcpy needs no aligned offset; the
// caller keeps at + sizeof(T) within 64.
template <typename T>
void put(std::array<std::uint8_t, 64>& b, size_t at, T v) {
  std::memcpy(b.data() + at, &v, sizeof(T));
}
template <typename T>
T get(const std::array<std::uint8_t, 64>& b, size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof(T));
  return v;
}

double dpi() { return Main_Window().Dpi_Y(); }

}  // namespace

// The offsets must match Style_From_Bytes field for field. Together the fields fill all 64 bytes,
// with the face name in bytes 4 to 37 and byte 53 a fixed zero.
std::array<std::uint8_t, 64> Style_To_Bytes(const WaypointStyle& s) {
  std::array<std::uint8_t, 64> b{};
  put<std::int32_t>(b, 0, s.FontHeight);
  std::memcpy(b.data() + 4, s.FaceName.data(), 34);
  put<std::int16_t>(b, 38, s.DisplayMode);
  put<std::int32_t>(b, 40, s.TextColour);
  put<std::int32_t>(b, 44, s.FontWeight);
  put<float>(b, 48, s.DisplayLimit);
  b[52] = s.BoxFlags;
  b[53] = 0;
  put<std::int16_t>(b, 54, s.BoxOpaque);
  put<std::int32_t>(b, 56, s.BoxColour);
  b[60] = s.Italic;
  b[61] = s.Underline;
  b[62] = s.StrikeOut;
  b[63] = s.BoxShape;
  return b;
}

// Byte 53 is skipped. Numbers are taken as they stand, so a colour number out of range reaches the
// style and is brought into range by its readers, such as Border_Colour_Number.
WaypointStyle Style_From_Bytes(const std::array<std::uint8_t, 64>& b) {
  WaypointStyle s;
  s.FontHeight = get<std::int32_t>(b, 0);
  std::memcpy(s.FaceName.data(), b.data() + 4, 34);
  s.FaceName[33] = 0;  // a name without its zero byte ends at the field
  s.DisplayMode = get<std::int16_t>(b, 38);
  s.TextColour = get<std::int32_t>(b, 40);
  s.FontWeight = get<std::int32_t>(b, 44);
  s.DisplayLimit = get<float>(b, 48);
  s.BoxFlags = b[52];
  s.BoxOpaque = get<std::int16_t>(b, 54);
  s.BoxColour = get<std::int32_t>(b, 56);
  s.Italic = b[60];
  s.Underline = b[61];
  s.StrikeOut = b[62];
  s.BoxShape = b[63];
  return s;
}

// The low four bits can hold 0 to 15; 0 and 13 to 15 give 11. The result minus 1 is thus a valid
// index into the 12 palette buttons.
int Border_Colour_Number(const WaypointStyle& style) {
  const int n = style.BoxFlags & 15;
  return n >= 1 && n <= 12 ? n : 11;
}

// The number passes through two tables: TrackColourTable turns it into the argument of
// Palette_Colour. It is brought into range first because it serves as an index.
std::int32_t Border_Colour(int number) {
  if (number < 1 || number > 12) number = 11;
  return Palette_Colour(TrackColourTable[size_t(number)]);
}

// ---------------------------------------------------------------------------------------------
// The working copy

void WaypointStyleEditor::Load() {
  // DialogStyle counts only from 1 to WaypointStyleCount and inside the table; otherwise style 3
  // is loaded.
  const std::int16_t n = DialogStyle >= 1 && DialogStyle <= WaypointStyleCount && size_t(DialogStyle) < WaypointStyles.size()
                             ? DialogStyle
                             : std::int16_t(3);
  // Style 3 itself is absent from a table of fewer than four entries; then a default-built style
  // serves.
  copy = size_t(n) < WaypointStyles.size() ? WaypointStyles[size_t(n)] : WaypointStyle();
}

// Changes the kind alone. The box flags stay, so going from text box to another kind and back
// finds the same border and colours.
void WaypointStyleEditor::Set_Kind(int kind) {
  if (kind >= 0 && kind <= 3) copy.DisplayMode = std::int16_t(kind);
}

void WaypointStyleEditor::Set_Opaque(bool on) { copy.BoxOpaque = on ? -1 : 0; }

// Turning the border off clears bit 128 alone, so width and colour survive for the next time.
// Turning it on also fills in what is missing: flags 0 become 0x80, then 0x90 with width 1 in bits
// 4 and 5, then 0x9B with colour 11.
void WaypointStyleEditor::Set_Border(bool on) {
  if (!on) {
    copy.BoxFlags &= std::uint8_t(~128);
    return;
  }
  copy.BoxFlags |= 128;
  if (((copy.BoxFlags >> 4) & 3) == 0) copy.BoxFlags |= 0x10;
  const int colour = copy.BoxFlags & 15;
  if (colour < 1 || colour > 12) copy.BoxFlags = std::uint8_t((copy.BoxFlags & 0xF0) | 11);
}

void WaypointStyleEditor::Set_Shadow(bool on) {
  copy.BoxFlags = std::uint8_t(on ? (copy.BoxFlags | 64) : (copy.BoxFlags & ~64));
}

// Stores width 1 to 3 in bits 4 and 5 and keeps the other flags: button 2 turns 0x9B into 0xBB.
void WaypointStyleEditor::Set_Width(int button) {
  if (button < 0 || button > 2) return;
  copy.BoxFlags = std::uint8_t((copy.BoxFlags & ~0x30) | ((button + 1) << 4));
}

// The button number goes unchanged into the low two bits of BoxShape; the higher bits are kept.
void WaypointStyleEditor::Set_Alignment(int button) {
  if (button < 0 || button > 2) return;
  copy.BoxShape = std::uint8_t((copy.BoxShape & ~3) | button);
}

// Colour numbers start at 1 and buttons at 0: button 4 turns 0x9B into 0x95.
void WaypointStyleEditor::Set_Border_Colour(int button) {
  if (button < 0 || button > 11) return;
  copy.BoxFlags = std::uint8_t((copy.BoxFlags & 0xF0) | (button + 1));
}

// Turns points into a negative pixel height: 12 points at 96 dots per inch give 12 * 96 / 72 = 16,
// stored as -16. font.colour overwrites the label colour, so a caller whose dialog offers no
// colour must first put the current one there.
void WaypointStyleEditor::Apply_Font(const FontChoice& font, double dpiY) {
  copy.TextColour = std::int32_t(font.colour);
  copy.FontHeight = -std::int32_t(std::lround(font.pointSize * dpiY / 72.0));
  copy.FontWeight = font.bold ? 700 : 400;
  copy.Italic = font.italic ? 1 : 0;
  copy.Underline = font.underline ? 1 : 0;
  copy.StrikeOut = font.strikeOut ? 1 : 0;
  Set_Face_Name(copy, font.face);  // cut to the 33 bytes the field holds
}

void WaypointStyleEditor::Apply_Text_Colour(std::uint32_t colour) { copy.TextColour = std::int32_t(colour); }

// A background equal to the text colour is ignored, since the label would vanish in its box.
void WaypointStyleEditor::Apply_Background(std::uint32_t colour) {
  if (std::int32_t(colour) == copy.TextColour) return;
  copy.BoxColour = std::int32_t(colour);
}

// Reverses Apply_Font when dpiY is the same: -16 at 96 dots per inch gives 16 / (96 / 72) = 12
// points. The sign is dropped, only weight 700 counts as bold, and an empty face name becomes
// DefaultFontName.
FontChoice WaypointStyleEditor::Current_Font(double dpiY) const {
  FontChoice f;
  const QString face = QString::fromLatin1(copy.FaceName.data(), qsizetype(strnlen(copy.FaceName.data(), 34)));
  f.face = face.isEmpty() ? DefaultFontName : face;
  f.pointSize = std::abs(copy.FontHeight) / (dpiY / 72.0);
  f.bold = copy.FontWeight == 700;
  f.italic = copy.Italic != 0;
  f.underline = copy.Underline != 0;
  f.strikeOut = copy.StrikeOut != 0;
  f.colour = std::uint32_t(copy.TextColour);
  return f;
}

// Add_Text_Style gets a separate object, so the working copy stays as edited. A result of 0 or
// less leaves DialogStyle at its former number.
void WaypointStyleEditor::OK() {
  WaypointStyle stored = copy;
  const std::int16_t n = Add_Text_Style(stored, false);
  if (n > 0) DialogStyle = n;
}

// ---------------------------------------------------------------------------------------------
// The window

class StylePreview : public QWidget {
 public:
  explicit StylePreview(westilos* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QStringLiteral("Picture1"));
    setMinimumSize(220, 70);
  }

 protected:
  // Paints from back to front: map background, symbol or box, then text. It reads the editor's
  // copy at each paint, so after a setter Picture1->update() is enough to show the change.
  void paintEvent(QPaintEvent*) override {
    const WaypointStyle& s = owner_->editor.copy;
    QPainter p(this);
    p.fillRect(rect(), To_QColor(MapBackColor));
    const FontChoice fc = owner_->editor.Current_Font(dpi());
    QFont font(fc.face);
    // The stored height is used directly as pixels. The floor of 4 keeps a height of 0 away from
    // setPixelSize, which needs a value above zero.
    font.setPixelSize(std::max(4, std::abs(s.FontHeight)));
    font.setBold(fc.bold);
    font.setItalic(fc.italic);
    font.setUnderline(fc.underline);
    font.setStrikeOut(fc.strikeOut);
    const QImage& mark = render::Symbol_Picture(48, 16);
    const int kind = s.DisplayMode;
    QString text = kind == 0 ? UI_Text(864) : kind == 1 ? QString() : UI_Text(865);
    if (kind == 3) {
      const int a = owner_->editor.alignment();
      // Each alignment adds two spaces, after, around or before the text, so the box measured
      // below is equally wide in all cases.
      text = a == 0 ? text + QStringLiteral("  ") : a == 1 ? u' ' + text + u' ' : QStringLiteral("  ") + text;
    }
    const QFontMetrics m(font);
    QRect label(0, 0, m.horizontalAdvance(text), m.height());
    const bool box = kind == 3;
    const int bw = owner_->editor.border() ? owner_->editor.borderWidth() : 0;
    if (box && bw) label.setWidth(label.width() + 2 * bw);
    if (kind == 1) {
      p.drawImage(QPoint((width() - mark.width()) / 2, (height() - mark.height()) / 2), mark);
      return;
    }
    if (box) {
      // A box wider than the widget starts at 1 instead of being centred, so that its beginning
      // stays in view.
      const int left = label.width() > width() ? 1 : (width() - label.width()) / 2;
      label.moveTo(left, (height() - label.height()) / 2);
      if (s.BoxOpaque) {
        // Drawn before the box and 4 pixels right and down, so that only its right and lower edges
        // show. A box that is not opaque gets no shadow.
        if (owner_->editor.shadow()) p.fillRect(label.translated(4, 4), QColor(0x80, 0x80, 0x80));
        p.fillRect(label, To_QColor(s.BoxColour));
      }
      if (bw) {
        QPen pen(To_QColor(Border_Colour(Border_Colour_Number(s))), bw);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        // The pen is centred on the rectangle's line, so the rectangle shrinks to keep the border
        // inside the label: width 3 moves the left and top in by 1, the right and bottom by 2.
        p.drawRect(label.adjusted(bw / 2, bw / 2, -(bw + 1) / 2, -(bw + 1) / 2));
      }
    } else {
      const int gap = 5;
      // Centres symbol, gap and text as one group: in 220 pixels, a symbol of 16 and a text of 60
      // put the text at (220 - 60 + 16) / 2 = 88 and the symbol at 88 - 16 - 5 = 67. If they do
      // not fit, the symbol starts at 1.
      const int left = mark.width() + label.width() + gap <= width() ? (width() - label.width() + mark.width()) / 2
                                                                   : mark.width() + gap + 1;
      label.moveTo(left, (height() - label.height()) / 2);
      p.drawImage(QPoint(left - mark.width() - gap, label.center().y() - mark.height() / 2), mark);
    }
    p.setFont(font);
    p.setPen(To_QColor(s.TextColour));
    p.drawText(label, Qt::AlignCenter, text);
  }

 private:
  westilos* owner_;
};

// Builds and connects the controls first and fills them last: ShowCurrentStyle touches Picture1
// and most of the controls, so it must stay at the end, after editor.Load.
westilos::westilos(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("westilos"));
  setWindowTitle(UI_Text(856));
  editor.Load();
  auto* top = new QGridLayout(this);

  Frame2 = new QGroupBox(UI_Text(863), this);
  auto* kinds = new QVBoxLayout(Frame2);
  for (int i = 0; i < 4; ++i) {
    Option1[size_t(i)] = new QRadioButton(UI_Text(760 + i), Frame2);
    kinds->addWidget(Option1[size_t(i)]);
    connect(Option1[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      // toggled also fires for the button that goes off, which is dropped here; refreshing_ drops
      // changes made by ShowCurrentStyle and Enable_Text_Box_Options.
      if (!on || refreshing_) return;
      editor.Set_Kind(i);
      Enable_Text_Box_Options(i == 3);
      Picture1->update();
    });
  }
  Picture1 = new StylePreview(this);

  Frame3 = new QGroupBox(UI_Text(763), this);
  auto* box = new QGridLayout(Frame3);
  auto* align = new QHBoxLayout;
  static const char* const arrows[] = {"|<", "|", ">|"};
  for (int i = 0; i < 3; ++i) {
    Option3[size_t(i)] = new QRadioButton(QString::fromLatin1(arrows[i]), Frame3);
    align->addWidget(Option3[size_t(i)]);
    connect(Option3[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      if (!on || refreshing_) return;
      editor.Set_Alignment(i);
      Picture1->update();
    });
  }
  Check1 = new QCheckBox(UI_Text(857), Frame3);
  Command5 = new QPushButton(UI_Text(868) + QStringLiteral("..."), Frame3);
  Check3 = new QCheckBox(UI_Text(858), Frame3);
  Frame4 = new QGroupBox(Frame3);
  auto* borderBox = new QGridLayout(Frame4);
  Check2 = new QCheckBox(UI_Text(116), Frame4);
  borderBox->addWidget(Check2, 0, 0, 1, 3);
  for (int i = 0; i < 3; ++i) {
    Option2[size_t(i)] = new QRadioButton(QString::number(i + 1), Frame4);
    borderBox->addWidget(Option2[size_t(i)], 1, i);
    connect(Option2[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
      if (!on || refreshing_) return;
      editor.Set_Width(i);
      Picture1->update();
    });
  }
  Command6 = new QPushButton(UI_Text(126) + QStringLiteral("..."), Frame4);
  borderBox->addWidget(Command6, 2, 0, 1, 3);
  Frame6 = new QGroupBox(Frame4);
  auto* palette = new QGridLayout(Frame6);
  for (int i = 0; i < 12; ++i) {
    auto* b = new QPushButton(Frame6);
    b->setFixedSize(18, 18);
    b->setStyleSheet(QStringLiteral("background-color: %1").arg(To_QColor(Border_Colour(i + 1)).name()));
    palette->addWidget(b, i / 6, i % 6);
    Option4[size_t(i)] = b;
    connect(b, &QPushButton::clicked, this, [this, i] {
      editor.Set_Border_Colour(i);
      Frame6->hide();
      ShowCurrentStyle();
    });
  }
  Frame6->hide();
  borderBox->addWidget(Frame6, 3, 0, 1, 3);
  box->addLayout(align, 0, 0, 1, 2);
  box->addWidget(Check1, 1, 0);
  box->addWidget(Command5, 1, 1);
  box->addWidget(Check3, 2, 0);
  box->addWidget(Frame4, 3, 0, 1, 2);

  Command1 = new QPushButton(UI_Text(859) + QStringLiteral("..."), this);
  CommandColour = new QPushButton(UI_Text(126) + QStringLiteral("..."), this);
  Command2 = new QPushButton(UI_Text(22), this);
  Command2->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command1);
  buttons->addWidget(CommandColour);
  buttons->addStretch();
  buttons->addWidget(Command2);

  top->addWidget(Frame2, 0, 0);
  top->addWidget(Picture1, 0, 1);
  top->addWidget(Frame3, 1, 0, 1, 2);
  top->addLayout(buttons, 2, 0, 1, 2);

  connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
    if (refreshing_) return;
    editor.Set_Opaque(on);
    // Opaque decides whether the background button and the shadow box can be used, so the enabling
    // is worked out again.
    Enable_Text_Box_Options(editor.copy.DisplayMode == 3);
    Picture1->update();
  });
  connect(Check2, &QCheckBox::toggled, this, [this](bool on) {
    if (refreshing_) return;
    editor.Set_Border(on);
    Enable_Text_Box_Options(editor.copy.DisplayMode == 3);
    Picture1->update();
  });
  connect(Check3, &QCheckBox::toggled, this, [this](bool on) {
    if (refreshing_) return;
    editor.Set_Shadow(on);
    Enable_Text_Box_Options(editor.copy.DisplayMode == 3);
    Picture1->update();
  });
  connect(Command6, &QPushButton::clicked, this, [this] {
    if (Frame6->isVisible()) return;
    Frame6->show();
    // The focus goes to the colour in use: number 11 is button 10.
    Option4[size_t(Border_Colour_Number(editor.copy) - 1)]->setFocus();
  });
  connect(Command1, &QPushButton::clicked, this, [this] {
    FontDialogRequest request;
    request.title = UI_Text(866);
    request.initial = editor.Current_Font(dpi());
    request.effects = true;
    // Cancel gives an empty optional and leaves the copy untouched, as in the colour dialogs
    // below.
    if (const std::optional<FontChoice> chosen = Current_Dialogs().Font_Dialog(request)) {
      FontChoice f = *chosen;
      f.colour = std::uint32_t(editor.copy.TextColour);  // the font dialog here chooses no colour
      editor.Apply_Font(f, dpi());
      ShowCurrentStyle();
    }
  });
  connect(CommandColour, &QPushButton::clicked, this, [this] {
    ColourDialogRequest request;
    request.title = UI_Text(866);
    request.colour = std::uint32_t(editor.copy.TextColour);
    if (const std::optional<std::uint32_t> c = Current_Dialogs().Colour_Dialog(request)) {
      editor.Apply_Text_Colour(*c);
      ShowCurrentStyle();
    }
  });
  connect(Command5, &QPushButton::clicked, this, [this] {
    ColourDialogRequest request;
    request.title = UI_Text(867);
    request.colour = std::uint32_t(editor.copy.BoxColour);
    if (const std::optional<std::uint32_t> c = Current_Dialogs().Colour_Dialog(request)) {
      editor.Apply_Background(*c);
      Picture1->update();
    }
  });
  connect(Command2, &QPushButton::clicked, this, [this] {
    editor.OK();
    accept();
  });
  ShowCurrentStyle();
}

// Raises refreshing_ because setChecked fires the same signals as a click. Enable_Text_Box_Options
// lowers the flag at its own end, so it is called after this block and not inside it.
void westilos::ShowCurrentStyle() {
  refreshing_ = true;
  Option1[size_t(std::clamp<int>(editor.copy.DisplayMode, 0, 3))]->setChecked(true);
  Check1->setChecked(editor.copy.BoxOpaque != 0);
  Check2->setChecked(editor.border());
  Check3->setChecked(editor.shadow());
  // borderWidth gives 1 to 3 even when the width bits are 0, so the index stays within 0 to 2.
  Option2[size_t(editor.borderWidth() - 1)]->setChecked(true);
  refreshing_ = false;
  Enable_Text_Box_Options(editor.copy.DisplayMode == 3);
  Picture1->update();
}

// Works out from the copy which options can be used. It changes no field of the copy, so options
// greyed out for another kind keep their values.
void westilos::Enable_Text_Box_Options(bool enabled) {
  refreshing_ = true;
  for (QWidget* w : {static_cast<QWidget*>(Check1), static_cast<QWidget*>(Check2), static_cast<QWidget*>(Check3)})
    w->setEnabled(enabled);
  for (QRadioButton* b : Option3) {
    b->setEnabled(enabled);
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusiveness is
    // lifted while the mark is cleared. With the text box off, no alignment shows as chosen.
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
  }
  // The two bits can also hold 3, which shows as button 2, just as the preview treats it.
  if (enabled) Option3[size_t(std::min(editor.alignment(), 2))]->setChecked(true);
  for (QPushButton* b : Option4) b->setEnabled(enabled);
  const bool borderOn = enabled && editor.border();
  Command6->setEnabled(borderOn);
  for (QRadioButton* b : Option2) b->setEnabled(borderOn);
  const bool opaque = enabled && editor.copy.BoxOpaque != 0;
  Command5->setEnabled(opaque);
  // Must follow the loop above, which enables Check3 for every text box; here it is narrowed to
  // opaque ones.
  Check3->setEnabled(opaque);
  refreshing_ = false;
}

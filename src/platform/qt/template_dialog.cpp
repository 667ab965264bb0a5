#include "platform/qt/template_dialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "platform/window_messages.h"

namespace platform {

namespace {

constexpr int kDialogUnitsPerLine = 8;

Qt::WindowFlags FlagsOf(const DialogTemplate& layout) {
    const Qt::WindowFlags flags =
        Qt::Dialog | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (layout.systemMenu) return flags | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Without the customize hint the desktop would add a close box of its own.
    return flags | Qt::CustomizeWindowHint;
}

// The scroll code of a scroll bar action; the thumb being dragged is tracking.
uint32_t ScrollCodeOf(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINELEFT;
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINERIGHT;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGELEFT;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGERIGHT;
        case QAbstractSlider::SliderToMinimum:
            return SB_LEFT;
        case QAbstractSlider::SliderToMaximum:
            return SB_RIGHT;
        default:
            return SB_THUMBTRACK;
    }
}

// A label as tall as two lines or more wraps its text; a shorter one keeps it on one line.
bool WrapsText(const DialogControl& control) {
    return control.height >= 2 * kDialogUnitsPerLine;
}

// The units were drawn for a narrower font than the desktop may have: a one-line text that
// does not fit its box widens it, away from the button's box for the text-left kinds.
QRect FitText(QRect box, const QWidget& widget, const DialogControl& control) {
    const bool textLeft = control.kind == ControlKind::AutoRadioButtonTextLeft ||
                          control.kind == ControlKind::AutoCheckBoxTextLeft;
    const bool oneLineLabel = control.kind == ControlKind::StaticText && !WrapsText(control);
    const int missing = widget.sizeHint().width() - box.width();
    if ((!textLeft && !oneLineLabel) || missing <= 0) return box;
    if (textLeft) return box.adjusted(-missing, 0, 0, 0);
    return box.adjusted(0, 0, missing, 0);
}

}  // namespace

TemplateDialog::TemplateDialog(const DialogTemplate& layout, DialogProcedure procedure,
                               QWidget* owner)
    : QDialog(owner, FlagsOf(layout)), procedure_(procedure) {
    setWindowTitle(QString::fromUtf8(layout.caption));
    setModal(true);
    QFont font(QString::fromUtf8(layout.fontName), layout.fontPointSize);
    setFont(font);
    const QFontMetrics metrics(font);
    const int unitX = metrics.averageCharWidth();
    const int unitY = metrics.height();
    for (const DialogControl& control : layout.controls) {
        QWidget* widget = AddControl(control);
        const QRect box(control.x * unitX / 4, control.y * unitY / 8, control.width * unitX / 4,
                        control.height * unitY / 8);
        widget->setGeometry(FitText(box, *widget, control));
    }
    setFixedSize(layout.width * unitX / 4, layout.height * unitY / 8);
}

QWidget* TemplateDialog::AddControl(const DialogControl& control) {
    const QString text = QString::fromUtf8(control.text);
    const uint32_t id = control.id;
    QWidget* widget = nullptr;
    switch (control.kind) {
        case ControlKind::GroupBox:
            widget = new QGroupBox(text, this);
            break;
        case ControlKind::StaticText: {
            auto* label = new QLabel(text, this);
            label->setWordWrap(WrapsText(control));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case ControlKind::PushButton:
        case ControlKind::DefaultPushButton: {
            auto* button = new QPushButton(text, this);
            button->setDefault(control.kind == ControlKind::DefaultPushButton);
            connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
            widget = button;
            break;
        }
        case ControlKind::HorizontalScrollBar:
            widget = AddScrollBar(id);
            break;
        case ControlKind::AutoRadioButtonTextLeft:
            widget = AddAutoRadioButton(id, text);
            break;
        case ControlKind::AutoCheckBoxTextLeft: {
            auto* box = new QCheckBox(text, this);
            // The box checks itself on a click, before the procedure hears of it.
            connect(box, &QCheckBox::clicked, this, [this, id] { Command(id); });
            widget = box;
            break;
        }
    }
    if (control.kind == ControlKind::AutoRadioButtonTextLeft ||
        control.kind == ControlKind::AutoCheckBoxTextLeft) {
        widget->setLayoutDirection(Qt::RightToLeft);  // the text left of the box
    }
    if (id != IDC_STATIC) items_[id] = widget;
    return widget;
}

QScrollBar* TemplateDialog::AddScrollBar(uint32_t id) {
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    // The bar shows no page: its thumb keeps one size whatever the range (on a short range
    // Qt's page of 10 would fill most of the bar), and how far a page moves is the
    // procedure's to say.
    bar->setPageStep(0);
    // Qt has already moved the thumb for the action; the procedure puts it where it belongs.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, id, bar](int action) {
        Scroll(id, ScrollCodeOf(action), bar->sliderPosition());
    });
    connect(bar, &QAbstractSlider::sliderReleased, this,
            [this, id, bar] { Scroll(id, SB_THUMBPOSITION, bar->sliderPosition()); });
    return bar;
}

QAbstractButton* TemplateDialog::AddAutoRadioButton(uint32_t id, const QString& text) {
    auto* radio = new QRadioButton(text, this);
    // The procedure may uncheck them all, which Qt's own exclusive radio buttons refuse; the
    // dialog keeps one checked on a click instead, as an automatic radio button does.
    radio->setAutoExclusive(false);
    connect(radio, &QRadioButton::clicked, this, [this, id, radio] {
        for (QRadioButton* other : findChildren<QRadioButton*>()) other->setChecked(other == radio);
        Command(id);
    });
    return radio;
}

int64_t TemplateDialog::Run() {
    procedure_(*this, WM_INITDIALOG, 0, 0);
    exec();
    return result_;
}

void TemplateDialog::End(int64_t result) {
    result_ = result;
    done(0);
}

QScrollBar* TemplateDialog::ScrollBarOf(uint32_t id) const {
    const auto item = items_.find(id);
    return item == items_.end() ? nullptr : qobject_cast<QScrollBar*>(item->second);
}

void TemplateDialog::EnableScrollBar(uint32_t id) {
    if (QScrollBar* bar = ScrollBarOf(id)) bar->setEnabled(true);
}

void TemplateDialog::DisableScrollBar(uint32_t id) {
    if (QScrollBar* bar = ScrollBarOf(id)) bar->setEnabled(false);
}

void TemplateDialog::SetScrollRange(uint32_t id, int32_t minimum, int32_t maximum) {
    if (QScrollBar* bar = ScrollBarOf(id)) bar->setRange(minimum, maximum);
}

void TemplateDialog::SetScrollPos(uint32_t id, int32_t position) {
    // A thumb under the mouse follows the mouse until it is let go.
    QScrollBar* bar = ScrollBarOf(id);
    if (bar && !bar->isSliderDown()) bar->setValue(position);
}

void TemplateDialog::DisableButton(uint32_t id) {
    const auto item = items_.find(id);
    if (item == items_.end()) return;
    if (auto* button = qobject_cast<QAbstractButton*>(item->second)) button->setEnabled(false);
}

void TemplateDialog::SetCheck(uint32_t id, uint32_t state) {
    const auto item = items_.find(id);
    if (item == items_.end()) return;
    if (auto* button = qobject_cast<QAbstractButton*>(item->second)) {
        button->setChecked(state == BST_CHECKED);
    }
}

void TemplateDialog::SetText(uint32_t id, const char* text) {
    const auto item = items_.find(id);
    if (item == items_.end()) return;
    const QString shown = QString::fromUtf8(text);
    if (auto* label = qobject_cast<QLabel*>(item->second)) label->setText(shown);
    if (auto* button = qobject_cast<QAbstractButton*>(item->second)) button->setText(shown);
    if (auto* group = qobject_cast<QGroupBox*>(item->second)) group->setTitle(shown);
}

void TemplateDialog::reject() {
    Command(IDCANCEL);
}

void TemplateDialog::Command(uint32_t id) {
    procedure_(*this, WM_COMMAND, id, 0);
}

void TemplateDialog::Scroll(uint32_t id, uint32_t code, int position) {
    const uint64_t wParam = (static_cast<uint64_t>(static_cast<uint16_t>(position)) << 16) | code;
    procedure_(*this, WM_HSCROLL, wParam, id);
}

}  // namespace platform

#include "platform/qt/template_dialog.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/window_messages.h"

namespace platform {

TemplateDialog::TemplateDialog(const DialogTemplate& layout, DialogProcedure procedure,
                               QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      procedure_(procedure) {
    setWindowTitle(QString::fromUtf8(layout.caption));
    setModal(true);
    QFont font(QString::fromUtf8(layout.fontName), layout.fontPointSize);
    setFont(font);
    const QFontMetrics metrics(font);
    const int unitX = metrics.averageCharWidth();
    const int unitY = metrics.height();
    auto place = [&](QWidget* widget, const DialogControl& control) {
        widget->setGeometry(control.x * unitX / 4, control.y * unitY / 8, control.width * unitX / 4,
                            control.height * unitY / 8);
    };
    for (const DialogControl& control : layout.controls) {
        const QString text = QString::fromUtf8(control.text);
        switch (control.kind) {
            case ControlKind::GroupBox:
                place(new QGroupBox(text, this), control);
                break;
            case ControlKind::StaticText: {
                auto* label = new QLabel(text, this);
                label->setWordWrap(true);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                place(label, control);
                break;
            }
            case ControlKind::DefaultPushButton: {
                auto* button = new QPushButton(text, this);
                button->setDefault(true);
                const uint32_t id = control.id;
                connect(button, &QPushButton::clicked, this, [this, id] { Command(id); });
                place(button, control);
                break;
            }
        }
    }
    setFixedSize(layout.width * unitX / 4, layout.height * unitY / 8);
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

void TemplateDialog::reject() {
    Command(IDCANCEL);
}

void TemplateDialog::Command(uint32_t id) {
    procedure_(*this, WM_COMMAND, id, 0);
}

}  // namespace platform

#pragma once

#include <QDialog>
#include <map>

#include "platform/dialog_template.h"

class QAbstractButton;
class QScrollBar;

namespace platform {

// A modal dialog laid out from its template, in dialog units of the template's font. Button
// clicks, Escape and the close box go to the dialog procedure as WM_COMMAND, scroll bar
// actions as WM_HSCROLL; only the procedure closes the dialog and moves a scroll bar's thumb
// (except while the user drags it).
class TemplateDialog : public QDialog, public Dialog {
public:
    TemplateDialog(const DialogTemplate& layout, DialogProcedure procedure, QWidget* owner);

    // WM_INITDIALOG, then the dialog's own loop until the procedure ends it.
    int64_t Run();
    void End(int64_t result) override;
    void EnableScrollBar(uint32_t id) override;
    void DisableScrollBar(uint32_t id) override;
    void SetScrollRange(uint32_t id, int32_t minimum, int32_t maximum) override;
    void SetScrollPos(uint32_t id, int32_t position) override;
    void SetCheck(uint32_t id, uint32_t state) override;
    void DisableButton(uint32_t id) override;
    void SetText(uint32_t id, const char* text) override;

protected:
    void reject() override;

private:
    QWidget* AddControl(const DialogControl& control);
    QScrollBar* AddScrollBar(uint32_t id);
    QAbstractButton* AddAutoRadioButton(uint32_t id, const QString& text);
    void Command(uint32_t id);
    void Scroll(uint32_t id, uint32_t code, int position);
    QScrollBar* ScrollBarOf(uint32_t id) const;

    DialogProcedure procedure_;
    int64_t result_ = 0;
    std::map<uint32_t, QWidget*> items_;
};

}  // namespace platform

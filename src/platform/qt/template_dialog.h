#pragma once

#include <QDialog>

#include "platform/dialog_template.h"

namespace platform {

// A modal dialog laid out from its template, in dialog units of the template's font. Button
// presses, Escape and the close box go to the dialog procedure as WM_COMMAND; only the
// procedure closes the dialog.
class TemplateDialog : public QDialog, public Dialog {
public:
    TemplateDialog(const DialogTemplate& layout, DialogProcedure procedure, QWidget* owner);

    // WM_INITDIALOG, then the dialog's own loop until the procedure ends it.
    int64_t Run();
    void End(int64_t result) override;

protected:
    void reject() override;

private:
    void Command(uint32_t id);

    DialogProcedure procedure_;
    int64_t result_ = 0;
};

}  // namespace platform

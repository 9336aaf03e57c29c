/*
 * Asks for the name of a new configuration and creates it on OK. ok_clicked passes the typed name
 * to create_configuration under the projects folder. Each of the three failure results shows its
 * own error and leaves the dialog open with the name kept. Only on Created does it open the
 * project and close.
 */
#include "ui/project/new_project_dialog.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/project/configuration_store.hpp"
#include "ui/kit/window_kit.hpp"

namespace gw {

using namespace ui;

NewProjectDialog::NewProjectDialog(AppContext& ctx, QWidget* parent) : GwDialog(ctx, parent) {
    setObjectName(QStringLiteral("TFNew_Project"));
    make_titled_window(331, 162);

    Label1 = make<QLabel>(this, "Label1");
    place(Label1, 16, 80, 299, 16);
    E_New_Proj = make<QLineEdit>(this, "E_New_Proj");
    place(E_New_Proj, 16, 98, 299, 22);

    Btn_OK = make<QPushButton>(this, "Btn_OK");
    place(Btn_OK, 88, 128, 110, 28);
    Btn_OK->setDefault(true); // Enter in the name field acts as OK
    Btn_Cancel = make<QPushButton>(this, "Btn_Cancel");
    place(Btn_Cancel, 205, 128, 110, 28);

    connect(Btn_OK, &QPushButton::clicked, this, &NewProjectDialog::ok_clicked);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void NewProjectDialog::Set_Lang() {
    setWindowTitle(qs(text(msg::NewConfigTitle)));
    set_subject(text(msg::NewConfigSubject));
    set_label(Label1, text(msg::NewConfigNameLabel));
    Btn_OK->setText(qs(text(msg::NewConfigOk)));
    Btn_Cancel->setText(qs(text(msg::NewConfigCancel)));
}

void NewProjectDialog::on_show() {
    // Texts are redone on each showing, so a language picked since the last opening takes effect.
    // The field is emptied so an earlier name is not offered again.
    Set_Lang();
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void NewProjectDialog::ok_clicked() {
    const std::string name = ss(E_New_Proj->text()); // as typed, blanks included
    switch (create_configuration(ctx_.state.ProjectsDir, name)) {
    case CreateResult::NameNotValid:
        ctx_.prompts.error(text(msg::NewConfigNameNotValid));
        return;
    case CreateResult::AlreadyExists:
        ctx_.prompts.error(text(msg::NewConfigDirectoryExists));
        return;
    case CreateResult::CannotCreate:
        ctx_.prompts.error(text(msg::NewConfigCannotCreate));
        return;
    case CreateResult::Created:
        break;
    }
    // Opened by the name exactly as typed, the same string create_configuration received.
    ctx_.state.open_project(name);
    accept();
}

} // namespace gw

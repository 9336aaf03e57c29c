#pragma once

#include <QDialog>

#include "ui/app_context.hpp"

namespace gw::ui {

// Windows whose texts follow the language in use.
class LanguageAware {
public:
    virtual ~LanguageAware() = default;
    virtual void Set_Lang() = 0;
};

// A modal window of the system: created once at start-up and reused. Showing runs FormShow, then the
// modal loop; tests call FormShow and press the controls without entering the loop.
class GwDialog : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    GwDialog(AppContext& ctx, QWidget* parent = nullptr);
    GwDialog(const GwDialog&) = delete;
    GwDialog& operator=(const GwDialog&) = delete;

    // FormShow, then exec(). Returns QDialog::Accepted (OK) or Rejected (Cancel).
    int showModal();
    virtual void FormShow() {}

protected:
    AppContext& ctx_;
    const std::string& text(int index) const { return ctx_.text(index); }
};

} // namespace gw::ui

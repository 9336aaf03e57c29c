#pragma once

#include <QDialog>

#include "ui/kit/app_context.hpp"

class QLabel;
class QScrollArea;

namespace gw::ui {

// Windows whose texts follow the language in use.
class LanguageAware {
public:
    virtual ~LanguageAware() = default;
    virtual void Set_Lang() = 0;
};

// A modal window of the system: created once at start-up and reused. Showing runs on_show, then the
// modal loop; tests call on_show and press the controls without entering the loop.
//
// A window that shows a document reads it in on_show and hands the outcome to document_read. When the
// document could not be read the message is shown there and the window does not open: show_modal (and
// exec) return Rejected at once, until a later on_show reads it.
//
// Every window stays wholly on its screen's available area: when shown, and when a window sized by its
// content grows, it moves up (and left) as far as needed. Escape goes through the window's Cancel.
class GwDialog : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    GwDialog(AppContext& ctx, QWidget* parent = nullptr);
    GwDialog(const GwDialog&) = delete;
    GwDialog& operator=(const GwDialog&) = delete;

    // on_show, then exec(). Returns QDialog::Accepted (OK) or Rejected (Cancel, or nothing to show).
    int show_modal();
    virtual void on_show() {}
    int exec() override;

    // Whether the document the window shows was read (or missing, its defaults shown) at the last on_show.
    // Always so in a window that reads none.
    bool document_loaded() const { return document_.ok(); }

    // The size the content asks for (see set_content_size); the window is smaller where the screen is.
    QSize content_size() const { return content_size_; }

protected:
    // The title panel at the top of the window: the software code and the window's subject. Null in a
    // window without one.
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;

    AppContext& ctx_;
    const std::string& text(int index) const { return ctx_.text(index); }

    // Records how the document the window shows was read; a failure shows its message. Returns whether
    // the window may show the value read (or the defaults of a missing document).
    bool document_read(const Status& outcome);
    template <typename T> bool document_read(const Loaded<T>& outcome) {
        return document_read(outcome.status());
    }

    // What Escape does: by default it closes the window without saving, as Cancel does where it asks
    // nothing. A window whose Cancel asks before dropping edits overrides this with its Cancel.
    virtual void cancel_by_escape() { reject(); }

    // The system's fixed-size window, `width` x `height` with only the close box in its title bar, and
    // its title panel.
    void make_titled_window(int width, int height);
    // The title panel alone, `width` wide, at the top of `parent` (this window, or content() where the
    // window scrolls); L_SW_Code shows the software code.
    void add_title_panel(QWidget* parent, int width);
    QWidget* title_panel() const { return title_panel_; }
    // The window's subject, shown in the title panel.
    void set_subject(const std::string& text);

    // For a window whose height follows its content: the controls are built on content() and the size
    // they need is given to set_content_size. Where the screen has room the window takes that size; where
    // it has not, the window is as large as the screen allows and the content scrolls.
    QWidget* content();
    void set_content_size(QSize size);
    // The foot of such a window, `height` pixels high across its width (made on the first call): what
    // stands on it (OK, Cancel) stays in sight below the content however that scrolls. The size given to
    // set_content_size includes it.
    QWidget* footer(int height);

    // Moves the window, its frame included, onto its screen's available area; a resizable window larger
    // than the area first shrinks to it (not below its minimum size).
    void keep_on_screen();

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fit_content();
    int footer_height() const;

    QWidget* title_panel_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* footer_ = nullptr;
    QSize content_size_;
    Status document_;
};

} // namespace gw::ui

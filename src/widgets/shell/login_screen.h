#pragma once

#include <QWidget>

class UserProfileProvider;

class QVariantAnimation;
class Responsive;
class LoginFormCard;

// What a signed-out user sees. From a window width of 1100 the form's own
// card lies centred on the grey gradient; below it the window is split 2 : 3
// between the logo with the welcome (fading in) and a white sheet with the
// form (sliding up), both animated once over 900 ms from the screen's
// creation. Crossing 1100 builds the other arrangement with a new form.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(UserProfileProvider *profiles, QWidget *parent = nullptr);

    // The form of the arrangement on screen.
    LoginFormCard *form() const;
    Responsive *responsive() const { return m_responsive; }
    QVariantAnimation *entrance() const { return m_entrance; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildWide();
    QWidget *buildNarrow();

    UserProfileProvider *m_profiles;
    QVariantAnimation *m_entrance;
    Responsive *m_responsive;
};

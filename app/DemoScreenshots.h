#pragma once

#include <QString>

class QQuickWindow;

namespace jardin {

// Signs in through the real login panel with the account its caller gives (the app carries no
// credential) and saves a screenshot of each step into a folder, then quits: 0 when every step
// was reached, 1 on time-out.
class DemoScreenshots {
  public:
    struct Account {
        QString email;
        QString password;
    };

    // Why the mode cannot run with this account (a message for the caller); empty when it can.
    static QString refusal(const Account& account);
    // The password is the first line of standard input, so that no command line shows it.
    static QString readPassword();
    static void start(QQuickWindow* window, const QString& folder, const Account& account);
};

}  // namespace jardin

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "runtime/FilePicker.h"

namespace jardin::test {

// The device pickers replaced: each pick answers with the next queued path (nothing = the user
// cancelled; an empty queue also cancels) and is recorded.
class ScriptedFilePicker final : public FilePicker {
  public:
    struct Pick {
        bool gallery = false;
        bool videosToo = false;
        QStringList fileTypes;
    };

    // Installs a new one in the platform and returns it (the platform owns it).
    static ScriptedFilePicker* install();

    void queue(std::optional<QString> path) { answers_.append(std::move(path)); }
    const QList<Pick>& picks() const { return picks_; }

    Suspend<std::optional<QString>> pickGalleryItem(const QString& title, bool videosToo) override;
    Suspend<std::optional<QString>> pickFile(const QStringList& fileTypes) override;

  private:
    Suspend<std::optional<QString>> answer();
    QList<std::optional<QString>> answers_;
    QList<Pick> picks_;
};

}  // namespace jardin::test

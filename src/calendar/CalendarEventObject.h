#pragma once

#include <QDateTime>

#include "calendar/CalendarEventData.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

// One row of the month's event list: date, title and description. Its rectangle inside the
// list's content is reported by the view (`y`, `height`) so the list can be scrolled to it.
class CalendarEventObject : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows are created by CalendarManager")
    Q_PROPERTY(jardin::TextLabel* dateTMP READ dateTMP CONSTANT)
    Q_PROPERTY(jardin::TextLabel* titleTMP READ titleTMP CONSTANT)
    Q_PROPERTY(jardin::TextLabel* descriptionTMP READ descriptionTMP CONSTANT)
    Q_PROPERTY(QDateTime EventDate READ EventDate NOTIFY filled)
    Q_PROPERTY(qreal y READ y WRITE setY NOTIFY geometryChanged)
    Q_PROPERTY(qreal height READ height WRITE setHeight NOTIFY geometryChanged)
  public:
    explicit CalendarEventObject(QObject* parent = nullptr);

    TextLabel* dateTMP() const { return dateTMP_; }
    TextLabel* titleTMP() const { return titleTMP_; }
    TextLabel* descriptionTMP() const { return descriptionTMP_; }
    // The parsed date and time; invalid when the backend's text could not be read.
    QDateTime EventDate() const { return eventDate_; }

    qreal y() const { return y_; }
    void setY(qreal value);
    qreal height() const { return height_; }
    void setHeight(qreal value);

    // Fills the row; `eventDate` is the already parsed date (invalid: unreadable text, which the
    // row then shows as it came).
    void InitEventObject(const CalendarEventData& eventData, const QDateTime& eventDate);

  signals:
    void filled();
    void geometryChanged();

  private:
    TextLabel* dateTMP_;
    TextLabel* titleTMP_;
    TextLabel* descriptionTMP_;
    QDateTime eventDate_;
    qreal y_ = 0;
    qreal height_ = 0;
};

}  // namespace jardin

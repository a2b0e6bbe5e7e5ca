#pragma once

#include <QColor>

#include "audience/FilterData.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

// One receiver entry of the available or the selected list; a tap highlights it for the next
// move. Which list holds it is a matter of the container it is in, not of the highlight.
class ReceiverObject : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Receiver entries are created by TeacherFiltersManager")
    Q_PROPERTY(jardin::TextLabel* receiverNameTMP READ receiverNameTMP CONSTANT)
    Q_PROPERTY(jardin::ViewObject* selectedBG READ selectedBG CONSTANT)
    Q_PROPERTY(QColor textColorIfSelected READ textColorIfSelected WRITE setTextColorIfSelected
                   NOTIFY colorsChanged)
    Q_PROPERTY(QColor textColorIfNotSelected READ textColorIfNotSelected WRITE
                   setTextColorIfNotSelected NOTIFY colorsChanged)
    Q_PROPERTY(bool IsSelected READ IsSelected NOTIFY isSelectedChanged)
    // The receiver's kind as the backend names it ("user", "group").
    Q_PROPERTY(QString kind READ kind NOTIFY receiverChanged)
  public:
    explicit ReceiverObject(QObject* parent = nullptr);

    TextLabel* receiverNameTMP() const { return receiverNameTMP_; }
    ViewObject* selectedBG() const { return selectedBG_; }
    QColor textColorIfSelected() const { return textColorIfSelected_; }
    void setTextColorIfSelected(const QColor& color);
    QColor textColorIfNotSelected() const { return textColorIfNotSelected_; }
    void setTextColorIfNotSelected(const QColor& color);
    bool IsSelected() const { return isSelected_; }
    QString kind() const { return receiversData_.key; }

    // `detail` tells this receiver apart from namesakes (see ShowDisambiguation).
    void InitReceiver(const FilterData& receiversData, const QString& detail = QString());
    // Adds `detail` to the shown name, for a receiver whose name another receiver shares.
    void ShowDisambiguation(const QString& detail);
    Q_INVOKABLE void OnReceiverClicked();
    void DeselectReceiver();
    const FilterData& GetReceiversData() const { return receiversData_; }
    const QString& detail() const { return detail_; }

  signals:
    void colorsChanged();
    void isSelectedChanged();
    void receiverChanged();

  private:
    void showHighlight(bool highlighted);

    FilterData receiversData_;
    QString detail_;
    bool isSelected_ = false;
    TextLabel* receiverNameTMP_;
    ViewObject* selectedBG_;
    QColor textColorIfSelected_{Qt::white};
    QColor textColorIfNotSelected_{Qt::black};
};

}  // namespace jardin

#pragma once

#include <QColor>
#include <QDate>
#include <QPointer>
#include <optional>

#include "audience/ReceiversList.h"
#include "runtime/Component.h"
#include "runtime/view/Button.h"
#include "runtime/view/Picture.h"
#include "runtime/view/TextInput.h"
#include "runtime/view/TextLabel.h"
#include "services/CreationRequests.h"
#include "ui/AlertPanel.h"

namespace jardin {

// The event screen of the staff scene: a calendar event with a title, a description and a day
// typed as d/M/yyyy (or filled by the date picker) for the chosen receivers. A request that fails
// is told in an alert; the inputs stay.
class CreateEventManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextInput* eventTitleTMP MEMBER eventTitleTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::TextInput* eventDescriptionTMP MEMBER eventDescriptionTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextInput* eventDateTMP MEMBER eventDateTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ReceiversList* receiversListSelected MEMBER receiversListSelected_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::Button* createEventBtn MEMBER createEventBtn_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* postCreatedTMP MEMBER postCreatedTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* dateWarningTMP MEMBER dateWarningTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(QString dateWarningNormal MEMBER dateWarningNormal NOTIFY bindingsChanged)
    Q_PROPERTY(QString dateWarningRed MEMBER dateWarningRed NOTIFY bindingsChanged)
    Q_PROPERTY(QColor normalColor MEMBER normalColor NOTIFY bindingsChanged)
    Q_PROPERTY(QColor warningRedColor MEMBER warningRedColor NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Picture* dateInputBG MEMBER dateInputBG_ NOTIFY bindingsChanged)
    Q_PROPERTY(QString dateInputNormalBGSP MEMBER dateInputNormalBGSP NOTIFY bindingsChanged)
    Q_PROPERTY(QString dateInputWarningBGSP MEMBER dateInputWarningBGSP NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::AlertPanel* alertPanel MEMBER alertPanel_ NOTIFY bindingsChanged)
  public:
    static const QString kCreateLabel;
    static const QString kNoReceivers;
    static const QString kNoDescription;
    static const QString kCreateFailed;

    explicit CreateEventManager(QObject* parent = nullptr) : Component(parent) {}

    QString dateWarningNormal =
        QStringLiteral("Escribe la fecha como día/mes/año, por ejemplo 5/3/2024");
    QString dateWarningRed =
        QStringLiteral("Fecha no válida: usa día/mes/año, por ejemplo 5/3/2024");
    QColor normalColor{Qt::darkGray};
    QColor warningRedColor{Qt::red};
    QString dateInputNormalBGSP;
    QString dateInputWarningBGSP;

    void setEventTitleTMP(TextInput* input) { eventTitleTMP_ = input; }
    void setEventDescriptionTMP(TextInput* input) { eventDescriptionTMP_ = input; }
    void setEventDateTMP(TextInput* input) { eventDateTMP_ = input; }
    void setReceiversListSelected(ReceiversList* list) { receiversListSelected_ = list; }
    void setCreateEventBtn(Button* button) { createEventBtn_ = button; }
    void setPostCreatedTMP(TextLabel* label) { postCreatedTMP_ = label; }
    void setDateWarningTMP(TextLabel* label) { dateWarningTMP_ = label; }
    void setDateInputBG(Picture* picture) { dateInputBG_ = picture; }
    void setAlertPanel(AlertPanel* panel) { alertPanel_ = panel; }

    Q_INVOKABLE void CreateEvent();
    bool ReceiversSelected();
    bool DescriptionCreated();
    void ClearCreatePostElements();
    // The typed title, or "No_Title" when none was typed.
    QString TitleToSend() const;
    // The date picker's choice, written into the date input as d/M/yyyy.
    Q_INVOKABLE void SetPickedDate(int year, int month, int day);
    // The day in the date input, when it reads d/M/yyyy exactly and exists; otherwise today.
    Q_INVOKABLE QDate PickedDate() const;

    // Exactly d/M/yyyy: one or two digits of day and month, four of year, an existing day.
    static std::optional<QDate> ParseEventDate(const QString& text);

  signals:
    void bindingsChanged();

  protected:
    void awake() override;

  private:
    Routine CreateEventRutine();
    Routine HandleSuccefullServiceResponse();
    void setDateLook(bool warning);
    void setBusy(bool busy);
    void showAlert(const QString& text);

    QPointer<TextInput> eventTitleTMP_;
    QPointer<TextInput> eventDescriptionTMP_;
    QPointer<TextInput> eventDateTMP_;
    QPointer<ReceiversList> receiversListSelected_;
    QPointer<Button> createEventBtn_;
    QPointer<TextLabel> postCreatedTMP_;
    QPointer<TextLabel> dateWarningTMP_;
    QPointer<Picture> dateInputBG_;
    QPointer<AlertPanel> alertPanel_;
    quint64 confirmations_ = 0;
    // A retry of the same content after a failure sends the same creation.
    CreationRequests creations_;
};

}  // namespace jardin

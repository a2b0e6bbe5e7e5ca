#include "CreateEventManager.h"

#include <QRegularExpression>

#include "authoring/AuthoringLog.h"
#include "authoring/CreateButtonLook.h"
#include "calendar/CalendarEventData.h"
#include "runtime/Awaitables.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "runtime/Ticks.h"
#include "services/Call.h"
#include "services/DateParser.h"
#include "services/WebServicesUtility.h"

namespace jardin {

const QString CreateEventManager::kCreateLabel = QStringLiteral("CREAR EVENTO");
const QString CreateEventManager::kNoReceivers = QStringLiteral("Debes seleccionar receptores");
const QString CreateEventManager::kNoDescription = QStringLiteral("Debes agregar una descripción");
const QString CreateEventManager::kCreateFailed =
    QStringLiteral("No se pudo crear el evento. Revisa tu conexión e inténtalo de nuevo.");

namespace {
constexpr double kConfirmationSeconds = 3;
const QString kLoadingLabel = QStringLiteral("Cargando");
}  // namespace

// Puts the normal hint, colour and background in place before any date has been checked.
void CreateEventManager::awake() {
    setDateLook(false);
}

// The pattern checks the shape and QDate checks the calendar: "5/3/2024" gives 5 March 2024,
// "31/2/2024" fits the pattern but is no real day, and "5/3/24" fails the pattern. Surrounding
// spaces are not trimmed, so they fail too.
std::optional<QDate> CreateEventManager::ParseEventDate(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // QDate takes year, month, day, the reverse of the typed order, hence captures 3, 2, 1.
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(),
                     match.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void CreateEventManager::CreateEvent() {
    routines.start(CreateEventRutine());
}

// Not a silent query: a missing list or an empty selection also raises the alert, so call it only
// when the user should be told.
bool CreateEventManager::ReceiversSelected() {
    if (receiversListSelected_ && !receiversListSelected_->GetReceiverObjectsAssigned().isEmpty())
        return true;
    showAlert(kNoReceivers);
    return false;
}

bool CreateEventManager::DescriptionCreated() {
    if (eventDescriptionTMP_ && !eventDescriptionTMP_->text().isEmpty())
        return true;
    qCWarning(lcAuthoring) << "null description";
    showAlert(kNoDescription);
    return false;
}

// Leaves the chosen receivers as they are; only the three text inputs are emptied.
void CreateEventManager::ClearCreatePostElements() {
    for (TextInput* input :
         {eventTitleTMP_.data(), eventDescriptionTMP_.data(), eventDateTMP_.data()})
        if (input)
            input->setText(QString());
}

QString CreateEventManager::TitleToSend() const {
    const QString typed = eventTitleTMP_ ? eventTitleTMP_->text().trimmed() : QString();
    return typed.isEmpty() ? kUntitledEventTitle : typed;
}

// Written without leading zeros, as in 5/3/2024, which ParseEventDate reads back. An impossible
// date leaves the input unchanged.
void CreateEventManager::SetPickedDate(int year, int month, int day) {
    const QDate date(year, month, day);
    if (eventDateTMP_ && date.isValid())
        eventDateTMP_->setText(QStringLiteral("%1/%2/%3").arg(day).arg(month).arg(year));
}

// Text that does not parse falls back to today, so the caller always gets a valid day; use
// ParseEventDate to tell the two cases apart.
QDate CreateEventManager::PickedDate() const {
    const QDate today = Platform::instance().clock().now().date();
    return eventDateTMP_ ? ParseEventDate(eventDateTMP_->text()).value_or(today) : today;
}

Routine CreateEventManager::CreateEventRutine() {
    if (!ReceiversSelected())
        co_return;
    if (!DescriptionCreated())
        co_return;
    setBusy(true);
    const auto date = ParseEventDate(eventDateTMP_ ? eventDateTMP_->text() : QString());
    if (!date) {
        setDateLook(true);
        setBusy(false);
        co_return;
    }
    const QString title = TitleToSend();
    const QString description = eventDescriptionTMP_->text();
    const QString ticks = QString::number(Ticks::fromLocal(DateParser::wallClock(*date)));
    const QString receivers = receiversListSelected_->GetReceiversJSON();
    const WebRequest request = creations_.forContent(
        {title.toUtf8(), description.toUtf8(), ticks.toUtf8(), receivers.toUtf8()}, [&] {
            WebForm form;
            form.addField(QStringLiteral("Title"), title);
            form.addField(QStringLiteral("Description"), description);
            form.addField(QStringLiteral("Date"), ticks);
            form.addField(QStringLiteral("RecieversJson"), receivers);
            return WebServicesUtility::GetFormPostWebRequest(GameServices::postCalendarEvent, form);
        });
    const auto result = co_await callUnread(request);
    creations_.sent(request, result.answered());
    if (result.answered())
        routines.start(HandleSuccefullServiceResponse());
    else
        showAlert(result.response.failureText(kCreateFailed));
    setDateLook(false);
    setBusy(false);
}

Routine CreateEventManager::HandleSuccefullServiceResponse() {
    ClearCreatePostElements();
    // Numbers this confirmation so that only the latest one hides the label. If a second success
    // comes one second after the first, the first wakes at 3 s, finds 2 instead of its own 1 and
    // leaves the label on; the second hides it at 4 s.
    const quint64 mine = ++confirmations_;
    if (postCreatedTMP_)
        postCreatedTMP_->setActive(true);
    co_await seconds(kConfirmationSeconds);
    // The label may have been destroyed during the wait, so the pointer is checked again.
    if (postCreatedTMP_ && mine == confirmations_)
        postCreatedTMP_->setActive(false);
}

// Text, colour and background change together, and the label and the picture may each be absent.
void CreateEventManager::setDateLook(bool warning) {
    if (dateWarningTMP_) {
        dateWarningTMP_->setText(warning ? dateWarningRed : dateWarningNormal);
        dateWarningTMP_->setColor(warning ? warningRedColor : normalColor);
    }
    if (dateInputBG_)
        dateInputBG_->setPicture(warning ? dateInputWarningBGSP : dateInputNormalBGSP);
}

void CreateEventManager::setBusy(bool busy) {
    showCreateButtonBusy(createEventBtn_, busy, kCreateLabel, kLoadingLabel);
}

void CreateEventManager::showAlert(const QString& text) {
    AlertPanel::ShowIn(alertPanel_, text);
}

}  // namespace jardin

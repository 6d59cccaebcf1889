/*
 * Builds and asks the conflict questions the header declares. FieldName maps a stamp key to its
 * control's label through a fixed table. Question folds a list of keys into distinct labels inside
 * the Keep Mine / Keep Theirs text, and KeepMine sends that text as a two-button question alert.
 * Gone and AddBack do the same for a stamp another window removed, with AddBack adding the yes/no
 * question after Gone's sentence.
 */
#include "Stamper/Ui/StampConflictQuestion.h"

#include <QStringList>
#include <utility>

#include "Stamper/Engine/StampParams.h"
#include "host/view_alerts.h"

namespace stampconflicts {

namespace {

using namespace StampParams;

// Each key by the label of the control that shows it.
constexpr std::pair<const char*, const char*> kFieldNames[] = {
    {kStampType, "Stamp type"},     {kStampName, "Stamp name"},      {kUnit, "Units"},
    {kHorizontal, "Horizontal"},    {kHorizontalFrom, "Horizontal"}, {kVertical, "Vertical"},
    {kVerticalFrom, "Vertical"},    {kRotation, "Rotation"},         {kOpacity, "Opacity"},
    {kOverlay, "Overlay"},          {kPages, "Pages"},               {kStampOn, "Pages"},
    {kPagesText, "Pages"},          {kFromPage, "Pages"},            {kEveryPage, "Pages"},
    {kColor, "Border color"},       {kDashed, "Dashed"},             {kWeight, "Weight"},
    {kAction, "Action"},            {kActionFileSize, "Action"},     {kText, "Text"},
    {kLineSpacing, "Line Spacing"}, {kDynamicText, "Dynamic Text"},  {kWordWrap, "Word Wrap"},
    {kUnderline, "Underline"},      {kColorFont, "Font color"},      {kFillColor, "Fill color"},
    {kFontType, "Font type"},       {kStyleStandard, "Font style"},  {kStyleSystem, "Font style"},
    {kSize, "Font size"},           {kEmbed, "Embed"},               {kOutline, "Outline font"},
    {kSelectFile, "Select File"},   {kScale, "Size"},                {kSourcePage, "Page No."},
};

} // namespace

// A linear search of the table in which several keys share one label: kPages, kStampOn,
// kPagesText, kFromPage and kEveryPage all give "Pages". A key missing from the table is shown as
// the raw key itself.
QString FieldName(const std::string& key)
{
    for (const auto& [stored, name] : kFieldNames)
        if (key == stored)
            return QString::fromLatin1(name);
    return QString::fromStdString(key);
}

QString Question(const QString& stamp, const std::vector<std::string>& keys)
{
    // Keys that map to the same label appear once, in the order of their first key. For example,
    // kHorizontal, kHorizontalFrom and kRotation give "Horizontal, Rotation".
    QStringList names;
    for (const std::string& key : keys)
        if (const QString name = FieldName(key); !names.contains(name))
            names << name;
    return QStringLiteral("Another window changed the stamp \"%1\" while you edited it, and saved other values "
                          "for the same settings: %2.\n\nKeep your values (Keep Mine), or the other window's "
                          "(Keep Theirs)? Your other changes are saved either way.")
        .arg(stamp, names.join(QStringLiteral(", ")));
}

bool KeepMine(const QString& title, const QString& stamp, const std::vector<std::string>& keys)
{
    host::AlertRequest request;
    request.title = title.toStdString();
    request.message = Question(stamp, keys).toStdString();
    request.icon = host::AlertIconQuestion;
    request.buttons = {"Keep Mine", "Keep Theirs"};
    // "Keep Mine" is answer 1, its place in the button list. Any other answer the alert returns is
    // taken as "Keep Theirs".
    return host::alert(std::move(request)) == 1;
}

QString Gone(const QString& stamp, const QString& profile)
{
    return QStringLiteral("The stamp \"%1\" is no longer in the profile \"%2\": another window deleted or renamed it.")
        .arg(stamp, profile);
}

bool AddBack(const QString& title, const QString& stamp, const QString& profile)
{
    const QString question = Gone(stamp, profile) + QStringLiteral(
                                                        "\n\nAdd it back to the profile with your changes? If not, "
                                                        "your changes to it are not saved.");
    // The confirm alert's true is the "Yes" that keeps the stamp. By the question's own text,
    // false leaves this window's changes to it unsaved.
    return host::alertConfirmWithTitle(title.toStdString(), question.toStdString());
}

} // namespace stampconflicts

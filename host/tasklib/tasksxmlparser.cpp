/*
 * Edits a task configuration held as a DOM tree and moves it between memory and disk. The lookups
 * start at root(), which gives a null element when there is no usable document; Qt answers further
 * lookups on a null element with null or empty values, so the read methods need no checks of their
 * own. The editing methods validate before they touch the library list and report through changed
 * whether the tree was altered. The static read and write functions handle whole documents and
 * need no parser from the caller.
 */
#include "tasksxmlparser.h"

#include <configlib/error.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
const char *const RootTag = "TaskConfiguration";
const char *const FilesTag = "Files";
const char *const LibrariesTag = "Libraries";
const char *const LibraryTag = "Library";
const char *const CertificatesTag = "Certificates";
const char *const CertificateTag = "Certificate";

// Brings a path to the form used for comparing, without touching the disk: " .\.\bin\X.dll" is
// trimmed, gets forward slashes and loses both leading "./", which leaves "bin/X.dll". Letter case
// stays, so matches compares without regard to it.
QString normalizedFile(const QString &file)
{
    QString path = file.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1String("./")))
        path.remove(0, 2);
    return path;
}
}

// Keeps just the pointer, so the node must outlive the parser, and edits go straight into the
// caller's tree.
TasksXmlParser::TasksXmlParser(QObject *parent, QDomNode *document)
    : QObject(parent)
    , m_document(document)
{
}

TasksXmlParser::~TasksXmlParser() = default;

void TasksXmlParser::setFileName(const QString &fileName)
{
    m_fileName = fileName;
}

QString TasksXmlParser::getFileName() const
{
    return m_fileName.isEmpty() ? QStringLiteral("Tasks.xml") : m_fileName;
}

QDomElement TasksXmlParser::root() const
{
    if (!m_document || m_document->isNull())
        return QDomElement();
    if (m_document->isDocument())
        return m_document->toDocument().documentElement();
    return m_document->toElement();
}

// Keeps two failures apart: no document is BadInvalidArgument, a missing or different root element
// is Bad. The root's tag is compared with regard to case.
tagEnumStatusCode TasksXmlParser::validate(Error &error) const
{
    if (!m_document || m_document->isNull()) {
        error.setText(tr("File: %1: there is no task configuration document.").arg(getFileName()));
        return EnumStatusCode_BadInvalidArgument;
    }
    const QDomElement element = root();
    if (element.isNull() || element.tagName() != QLatin1String(RootTag)) {
        error.setText(tr("File: %1: the document is no task configuration (its root element must be \"%2\").")
                          .arg(getFileName(), QLatin1String(RootTag)));
        return EnumStatusCode_Bad;
    }
    return EnumStatusCode_Good;
}

bool TasksXmlParser::matches(const QDomElement &library, const QString &key)
{
    // A missing attribute reads as an empty string, so an empty key would match a library that
    // lacks an id or a name.
    if (key.isEmpty())
        return false;
    if (library.attribute(QStringLiteral("id")) == key
        || library.attribute(QStringLiteral("name")) == key)
        return true;
    const QString file = normalizedFile(library.attribute(QStringLiteral("file")));
    const QString wanted = normalizedFile(key);
    // A key of blanks, or a library without a file, ends here; otherwise two empty paths would
    // count as equal.
    if (file.isEmpty() || wanted.isEmpty())
        return false;
    // A key with a folder must equal the whole path: "bin/x.dll" matches ".\bin\X.dll" but not
    // "lib\bin\X.dll".
    if (file.compare(wanted, Qt::CaseInsensitive) == 0)
        return true;
    // A bare file name matches the library's file in whatever folder.
    if (!wanted.contains(QLatin1Char('/')))
        return QFileInfo(file).fileName().compare(wanted, Qt::CaseInsensitive) == 0;
    return false;
}

bool TasksXmlParser::findLibrary(const QString &key) const
{
    const QDomElement libraries = root().firstChildElement(QLatin1String(LibrariesTag));
    for (QDomElement library = libraries.firstChildElement(QLatin1String(LibraryTag));
         !library.isNull(); library = library.nextSiblingElement(QLatin1String(LibraryTag))) {
        if (matches(library, key))
            return true;
    }
    return false;
}

// Without create a missing container stays missing, so removeLibrary does not alter a document
// that has no libraries.
QDomElement TasksXmlParser::librariesElement(bool create)
{
    QDomElement element = root();
    if (element.isNull())
        return QDomElement();
    QDomElement libraries = element.firstChildElement(QLatin1String(LibrariesTag));
    if (libraries.isNull() && create) {
        libraries = element.ownerDocument().createElement(QLatin1String(LibrariesTag));
        element.appendChild(libraries);
    }
    return libraries;
}

tagEnumStatusCode TasksXmlParser::addLibrary(const QString &id, const QString &name,
                                             const QString &file, bool &changed,
                                             const QString &text, const QStringList &certificates)
{
    Error error;
    return addLibrary(id, name, file, changed, text, certificates, error);
}

// Updates the first library in document order whose id or name equals the given one, or appends a
// new one. Both comparisons regard case, and the file plays no part in the search.
tagEnumStatusCode TasksXmlParser::addLibrary(const QString &id, const QString &name,
                                             const QString &file, bool &changed,
                                             const QString &text, const QStringList &certificates,
                                             Error &error)
{
    // Set before the first return, so a failed call does not leave the caller's old value
    // standing.
    changed = false;
    if (id.isEmpty() || name.isEmpty() || file.isEmpty()) {
        error.setText(tr("File: %1: a library needs an id, a name and a file.").arg(getFileName()));
        return EnumStatusCode_BadInvalidArgument;
    }
    // A document that has no root element yet gets it here, because validate would refuse it. A
    // null document is left alone and fails in validate.
    if (m_document && m_document->isDocument() && m_document->toDocument().documentElement().isNull()) {
        QDomDocument document = m_document->toDocument();
        document.appendChild(document.createElement(QLatin1String(RootTag)));
    }
    const tagEnumStatusCode status = validate(error);
    if (!StatusCode_IsGood(status))
        return status;

    QDomElement libraries = librariesElement(true);
    QDomElement library;
    for (QDomElement each = libraries.firstChildElement(QLatin1String(LibraryTag)); !each.isNull();
         each = each.nextSiblingElement(QLatin1String(LibraryTag))) {
        if (each.attribute(QStringLiteral("id")) == id || each.attribute(QStringLiteral("name")) == name) {
            library = each;
            break;
        }
    }
    QDomDocument document = libraries.ownerDocument();
    if (library.isNull()) {
        library = document.createElement(QLatin1String(LibraryTag));
        libraries.appendChild(library);
        changed = true;
    }
    // An attribute is written just when it is missing or different, so a second call with the same
    // values leaves changed false. The hasAttribute test matters for an empty text: a missing
    // attribute reads as empty too and would not get written.
    const QList<QPair<QString, QString>> attributes = {
        {QStringLiteral("id"), id}, {QStringLiteral("name"), name},
        {QStringLiteral("file"), file}, {QStringLiteral("text"), text}};
    for (const auto &attribute : attributes) {
        if (!library.hasAttribute(attribute.first) || library.attribute(attribute.first) != attribute.second) {
            library.setAttribute(attribute.first, attribute.second);
            changed = true;
        }
    }
    // The certificates are compared as an ordered list, so the same entries in another order count
    // as a change, and the whole element is then replaced. A library without the element gets one
    // even for an empty list; the next call finds it and changes nothing.
    QStringList current;
    QDomElement certificatesElement = library.firstChildElement(QLatin1String(CertificatesTag));
    for (QDomElement each = certificatesElement.firstChildElement(QLatin1String(CertificateTag));
         !each.isNull(); each = each.nextSiblingElement(QLatin1String(CertificateTag)))
        current << each.text();
    if (certificatesElement.isNull() || current != certificates) {
        QDomElement fresh = document.createElement(QLatin1String(CertificatesTag));
        for (const QString &certificate : certificates) {
            QDomElement each = document.createElement(QLatin1String(CertificateTag));
            each.appendChild(document.createTextNode(certificate));
            fresh.appendChild(each);
        }
        if (certificatesElement.isNull())
            library.appendChild(fresh);
        else
            library.replaceChild(fresh, certificatesElement);
        changed = true;
    }
    return EnumStatusCode_Good;
}

tagEnumStatusCode TasksXmlParser::removeLibrary(const QString &key, bool &changed)
{
    Error error;
    return removeLibrary(key, changed, error);
}

// A key that matches nothing is no error: the status is Good and changed stays false.
tagEnumStatusCode TasksXmlParser::removeLibrary(const QString &key, bool &changed, Error &error)
{
    changed = false;
    const tagEnumStatusCode status = validate(error);
    if (!StatusCode_IsGood(status))
        return status;
    QDomElement libraries = librariesElement(false);
    QDomElement library = libraries.firstChildElement(QLatin1String(LibraryTag));
    while (!library.isNull()) {
        // Taken before the removal, because a removed node has no siblings and the walk would end
        // at the first match.
        QDomElement next = library.nextSiblingElement(QLatin1String(LibraryTag));
        if (matches(library, key)) {
            libraries.removeChild(library);
            changed = true;
        }
        library = next;
    }
    return EnumStatusCode_Good;
}

// Leaves path untouched when it returns false, so a value the caller put there beforehand
// survives.
bool TasksXmlParser::getDefaultTaskFilePath(QString &path) const
{
    const QString value = root().firstChildElement(QLatin1String(FilesTag)).attribute(QStringLiteral("taskFile"));
    if (value.isEmpty())
        return false;
    path = value;
    return true;
}

bool TasksXmlParser::getDefaultSubscriptionFilePath(QString &path) const
{
    const QString value =
        root().firstChildElement(QLatin1String(FilesTag)).attribute(QStringLiteral("subscriptionFile"));
    if (value.isEmpty())
        return false;
    path = value;
    return true;
}

// Parses into a local document and hands it over after validate has accepted it, so the caller's
// document keeps its content when opening, parsing or validating fails.
tagEnumStatusCode TasksXmlParser::ReadDocument(const QString &path, QDomDocument &document,
                                               Error &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error.setText(tr("File: %1 can not be opened: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return EnumStatusCode_BadCannotOpenFile;
    }
    QString message;
    int line = 0;
    int column = 0;
    QDomDocument read;
    if (!read.setContent(&file, &message, &line, &column)) {
        error.setText(tr("File: %1, line %2, column %3: %4")
                          .arg(QDir::toNativeSeparators(path)).arg(line).arg(column).arg(message));
        return EnumStatusCode_Bad;
    }
    // A short-lived parser lends its validate; with the file name set, the error shows the real
    // path in place of "Tasks.xml".
    TasksXmlParser parser(nullptr, &read);
    parser.setFileName(QDir::toNativeSeparators(path));
    const tagEnumStatusCode status = parser.validate(error);
    if (!StatusCode_IsGood(status))
        return status;
    document = read;
    return EnumStatusCode_Good;
}

// QSaveFile writes to a temporary file and replaces the target in commit. A return before that
// drops the temporary file together with the local object.
tagEnumStatusCode TasksXmlParser::WriteDocument(const QString &path, const QDomDocument &document,
                                                Error &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error.setText(tr("File: %1 can not be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return EnumStatusCode_BadCannotOpenFile;
    }
    const tagEnumStatusCode status = WriteDocument(file, path, document, error);
    if (!StatusCode_IsGood(status))
        return status;
    if (!file.commit()) {
        error.setText(tr("File: %1 can not be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return EnumStatusCode_Bad;
    }
    return EnumStatusCode_Good;
}

tagEnumStatusCode TasksXmlParser::WriteDocument(QIODevice &device, const QString &fileName,
                                                const QDomDocument &document, Error &error)
{
    // Turned into bytes first, so that one comparison of sizes finds a short write as well as the
    // -1 of a failed one.
    const QByteArray data = document.toByteArray(2);
    if (device.write(data) != data.size()) {
        error.setText(tr("File: %1 can not be written: %2").arg(QDir::toNativeSeparators(fileName), device.errorString()));
        return EnumStatusCode_Bad;
    }
    return EnumStatusCode_Good;
}

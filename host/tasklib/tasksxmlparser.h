#pragma once

#include <interfaces/enumstatuscode.h>

#include <QDomElement>
#include <QObject>
#include <QString>
#include <QStringList>

class Error;
class QDomDocument;
class QDomNode;
class QIODevice;

// Reads and edits the task configuration document (Tasks.xml): the files
// element and the runtime libraries. The document belongs to the caller.
class TasksXmlParser : public QObject
{
    Q_OBJECT

public:
    TasksXmlParser(QObject *parent, QDomNode *document);
    ~TasksXmlParser() override;

    // The name errors mention; empty shows "Tasks.xml".
    void setFileName(const QString &fileName);
    QString getFileName() const;

    // Good when the document has a TaskConfiguration root; else the error
    // names the file.
    tagEnumStatusCode validate(Error &error) const;

    // A library matches a key by its id, its name or its file; the file
    // compares without regard to case, and by file name alone when the key
    // holds no folder (".\X.dll" matches "X.dll").
    bool findLibrary(const QString &key) const;
    // Adds the library, or updates the one with the same id or name;
    // changed tells whether the document changed.
    tagEnumStatusCode addLibrary(const QString &id, const QString &name, const QString &file,
                                 bool &changed, const QString &text,
                                 const QStringList &certificates);
    tagEnumStatusCode addLibrary(const QString &id, const QString &name, const QString &file,
                                 bool &changed, const QString &text,
                                 const QStringList &certificates, Error &error);
    // Removes every library that matches the key.
    tagEnumStatusCode removeLibrary(const QString &key, bool &changed);
    tagEnumStatusCode removeLibrary(const QString &key, bool &changed, Error &error);

    // The relative names as written (backslashes kept); false when missing.
    bool getDefaultTaskFilePath(QString &path) const;
    bool getDefaultSubscriptionFilePath(QString &path) const;

    // Reading and writing the document file; a failed write keeps the old file.
    static tagEnumStatusCode ReadDocument(const QString &path, QDomDocument &document,
                                          Error &error);
    static tagEnumStatusCode WriteDocument(const QString &path, const QDomDocument &document,
                                           Error &error);
    // Writes into an open device and checks the write; fileName names it in the error. A caller
    // that stages several files in QSaveFiles commits them once every write succeeded.
    static tagEnumStatusCode WriteDocument(QIODevice &device, const QString &fileName,
                                           const QDomDocument &document, Error &error);

private:
    QDomElement root() const;
    QDomElement librariesElement(bool create);
    static bool matches(const QDomElement &library, const QString &key);

    QDomNode *m_document = nullptr;
    QString m_fileName;
};

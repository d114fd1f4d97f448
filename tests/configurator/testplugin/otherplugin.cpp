#include <QObject>
#include <QtPlugin>

// A Qt plug-in of another interface: the configurator passes it by.
class OtherPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.example.OtherInterface")
};

#include "otherplugin.moc"

#include "cli/text_files.h"

#include <QFile>
#include <QSaveFile>

namespace tarnov::cli {

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString().toStdString();
        return false;
    }
    bytes = file.readAll().toStdString();
    return true;
}

bool SaveWholeFile(const std::string& path, const std::string& bytes, std::string& error)
{
    const auto size = static_cast<qint64>(bytes.size());
    QSaveFile file(QString::fromStdString(path));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), size) == size && file.commit())
        return true;
    error = file.errorString().toStdString();
    return false;
}

}  // namespace tarnov::cli

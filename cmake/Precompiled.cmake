# Precompiled headers: the standard, Qt, QCoro and nlohmann headers that most
# files of a target reach, parsed once per target instead of once per file.
# Only headers from outside the project are listed, so a change to one of our
# headers rebuilds what includes it and nothing more. Every source file keeps
# its own includes: the build with VARENA_PRECOMPILED_HEADERS=OFF checks them.
#
# The test programs share one header, compiled with varena_test_support
# (varena_use_test_headers): their compile options are the support library's,
# which every test links.

option(VARENA_PRECOMPILED_HEADERS "Precompile the common library headers of each target" ON)

set(VARENA_PCH_COMMON
    <algorithm> <array> <chrono> <functional> <map> <memory> <optional>
    <string> <string_view> <utility> <variant> <vector>
    <QByteArray> <QCoreApplication> <QDateTime> <QDebug> <QList> <QMap>
    <QObject> <QPointer> <QString> <QStringList> <QUrl> <QUrlQuery>
    <QCoroTask>)

# nlohmann's templates are instantiated again at the end of every file that
# has them, used or not: worth it where most files read JSON.
set(VARENA_PCH_CORE ${VARENA_PCH_COMMON} <nlohmann/json.hpp>)

set(VARENA_PCH_UI ${VARENA_PCH_COMMON}
    <QColor> <QFont> <QIcon> <QPainter> <QPalette> <QPixmap> <QTimer> <QVariant>
    <QDialog> <QFrame> <QHBoxLayout> <QLabel> <QLineEdit> <QMouseEvent>
    <QPushButton> <QScrollArea> <QStackedWidget> <QToolButton> <QVBoxLayout>
    <QWidget>)

set(VARENA_PCH_TESTS ${VARENA_PCH_UI} <nlohmann/json.hpp>
    <QApplication> <QComboBox> <QElapsedTimer> <QEventLoop> <QScrollBar> <QSignalSpy>
    <QTemporaryDir> <QTest> <QHttpServer> <QNetworkAccessManager> <QNetworkReply>
    <QNetworkRequest>)

# varena_precompile(<target> <list>): the target's own precompiled header.
function(varena_precompile target)
    if(VARENA_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# varena_use_test_headers(<test target>): the header of varena_test_support.
function(varena_use_test_headers target)
    if(VARENA_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} REUSE_FROM varena_test_support)
    endif()
endfunction()

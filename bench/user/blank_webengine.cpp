// The memory yardstick: a bare Qt WebEngine window showing a blank page, nothing else.
#include <QApplication>
#include <QWebEngineView>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWebEngineView view;
  view.resize(1200, 820);
  view.setUrl(QUrl("about:blank"));
  view.show();
  return app.exec();
}

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTextStream(stdout) << "qlr\n";
  return 0;
}

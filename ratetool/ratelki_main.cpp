// Ratelki, the exchange-rate tool. For now it only starts and ends; the rates document comes later.
#include <QCoreApplication>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    return 0;
}

// Molvet, the point-of-sale program.
#include "main/application.h"
#include "main/startup.h"

int main(int argc, char **argv) {
    molvet::Application app(argc, argv);
    return molvet::runMolvet(app);
}

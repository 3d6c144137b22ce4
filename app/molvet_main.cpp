// Molvet, the point-of-sale program.
#include "app/application.h"
#include "app/forms.h"

int main(int argc, char **argv) {
    molvet::Application app(argc, argv);
    return molvet::runMolvet(app);
}

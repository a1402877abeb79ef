// A shared object for TranslatorTest: loads, but exports neither conversion.

extern "C" int NotAConversion() {
    return 0;
}

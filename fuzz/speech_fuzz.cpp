// The speech engine's result texts (GetResult), and the colouring of the reference text by them.
#include "util/speech/SpeechText.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    const app::SpeechResult result = app::SpeechText::read(text);
    (void)app::SpeechText::colorSentence(QStringLiteral("Good morning, Miss Li!|Hello"), result);
    return 0;
}

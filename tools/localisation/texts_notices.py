# Our texts for the notices and small controls (appended to the interface texts as "menu 52" ...
# "menu 57"): the read-out control, the start-up caution notice (title and message), the update
# notice and its button, and the prompt of the back key. Used by make_language_content.py.

UI = {
    "english": ["Read Out", "Caution!",
                "Look around you before you play. Stay in a safe place, keep away from roads and stairs, and ask "
                "a grown-up to help you.",
                "A new version of Faunix is available", "Update", "Press back again to quit"],
    "japanese": ["読み上げ", "注意！",
                 "遊ぶ前にまわりをよく見てね。安全な場所で遊び、道路や階段には近づかないで、大人の人に手伝ってもらおう。",
                 "Faunixの新しいバージョンがあります", "アップデート", "もう一度もどるを押すと終了します"],
    "korean": ["읽어 주기", "주의!",
               "놀기 전에 주변을 잘 살펴보세요. 안전한 곳에서 놀고, 길과 계단에서 떨어져 있고, 어른에게 도와 달라고 하세요.",
               "Faunix 새 버전이 나왔어요", "업데이트", "한 번 더 누르면 끝나요"],
    "turkish": ["Sesli oku", "Dikkat!",
                "Oynamadan önce etrafına bak. Güvenli bir yerde kal, yollardan ve merdivenlerden uzak dur ve bir "
                "büyüğünden yardım iste.",
                "Faunix'in yeni bir sürümü var", "Güncelle", "Çıkmak için tekrar geri bas"],
    "arabic": ["اقرأ بصوت عالٍ", "انتبه!",
               "انظر حولك قبل أن تلعب. ابق في مكان آمن، وابتعد عن الطرق والسلالم، واطلب من شخص كبير أن يساعدك.",
               "يتوفر إصدار جديد من Faunix", "تحديث", "اضغط رجوع مرة أخرى للخروج"],
    "persian": ["بلند بخوان", "مراقب باش!",
                "پیش از بازی به اطرافت نگاه کن. در جای امن بمان، از خیابان و پله دور باش و از یک بزرگ‌تر کمک بخواه.",
                "نسخهٔ تازه‌ای از Faunix آمده است", "به‌روزرسانی", "برای خروج دوباره بازگشت را بزن"],
    "hebrew": ["הקראה", "זהירות!",
               "הסתכלו סביבכם לפני שאתם משחקים. הישארו במקום בטוח, התרחקו מכבישים וממדרגות, ובקשו ממבוגר לעזור.",
               "יש גרסה חדשה של Faunix", "עדכון", "לחצו שוב על חזרה כדי לצאת"],
    "thai": ["อ่านออกเสียง", "ระวัง!",
             "มองไปรอบ ๆ ก่อนเล่นนะ อยู่ในที่ปลอดภัย อยู่ห่างจากถนนและบันได และขอให้ผู้ใหญ่ช่วย",
             "มี Faunix รุ่นใหม่แล้ว", "อัปเดต", "กดย้อนกลับอีกครั้งเพื่อออก"],
    "spanish": ["Leer en voz alta", "¡Cuidado!",
                "Mira a tu alrededor antes de jugar. Quédate en un lugar seguro, lejos de calles y escaleras, y pide "
                "ayuda a un adulto.",
                "Hay una nueva versión de Faunix", "Actualizar", "Pulsa atrás otra vez para salir"],
    "french": ["Lire à voix haute", "Attention !",
               "Regarde autour de toi avant de jouer. Reste dans un endroit sûr, loin des routes et des escaliers, "
               "et demande de l'aide à un adulte.",
               "Une nouvelle version de Faunix est disponible", "Mettre à jour", "Appuie encore sur retour pour quitter"],
    "german": ["Vorlesen", "Achtung!",
               "Schau dich um, bevor du spielst. Bleib an einem sicheren Ort, weg von Straßen und Treppen, und bitte "
               "einen Erwachsenen um Hilfe.",
               "Eine neue Version von Faunix ist da", "Aktualisieren", "Zum Beenden noch einmal zurück drücken"],
    "chinese": ["朗读", "注意！",
                "玩之前先看看四周。待在安全的地方，远离马路和楼梯，请大人帮忙。",
                "Faunix 有新版本了", "更新", "再按一次返回键退出"],
    "bahasa": ["Bacakan", "Hati-hati!",
               "Lihat sekelilingmu sebelum bermain. Tetap di tempat yang aman, jauhi jalan dan tangga, dan minta "
               "bantuan orang dewasa.",
               "Ada versi baru Faunix", "Perbarui", "Tekan kembali sekali lagi untuk keluar"],
    "italian": ["Leggi ad alta voce", "Attenzione!",
                "Guardati intorno prima di giocare. Resta in un posto sicuro, lontano da strade e scale, e chiedi "
                "aiuto a un adulto.",
                "È disponibile una nuova versione di Faunix", "Aggiorna", "Premi di nuovo indietro per uscire"],
}

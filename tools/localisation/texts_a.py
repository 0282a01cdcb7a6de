# Our texts for the language content, part 1: the interface texts and, per language, the animal
# titles ("_" stands for a space) and descriptions in catalogue order (dog2 and bear2 reuse dog
# and bear). Used by make_language_content.py.

ANIMALS = ["ant", "bear", "cow", "dog", "elephant", "frog", "giraffe", "horse", "iguana", "jellyfish",
           "kangaroo", "lion", "monkey", "narwhal", "octopus", "pig", "queenbee", "rabbit", "snake", "turtle",
           "urial", "vulture", "whale", "xrayfish", "yak", "zebra", "orca", "cat", "fox", "leopard", "moose",
           "penguin", "rhino"]

LANGUAGES = ["english", "japanese", "korean", "turkish", "arabic", "persian", "hebrew", "thai", "spanish",
             "french", "german", "chinese", "bahasa", "italian"]
SHORT = {"english": "en", "japanese": "jp", "korean": "kr", "turkish": "tr", "arabic": "ar", "persian": "fa",
         "hebrew": "he", "thai": "th", "spanish": "es", "french": "fr", "german": "de", "chinese": "cn",
         "bahasa": "id", "italian": "it"}
RTL = {"arabic", "persian", "hebrew"}

UI = {}
TITLES = {}
DESC = {}

UI["english"] = [
    "Choose a language", "OK", "Cancel", "Library", "Scan a card", "Point the camera at an animal card",
    "Feeding", "Quiz", "Spelling", "Selfie", "Photo", "Video", "Settings", "Back", "Read aloud", "3rd Grade",
    "Pre-school", "Downloading voices...", "Saved to the gallery", "Could not save", "Start", "Loading...",
    "Caution<br>Look around you while you play.", "News", "Close", "Version", "Turn all animals", "Help",
    "Spell the animal's name", "Drag the letters into place", "Well done!", "Try again", "Next", "Hint",
    "Tools", "Back to the cards", "Drag to move the animal.<br>Pinch to make it bigger or smaller.",
    "Take a photo", "Selfie mode", "Choose an animal", "Move, turn and scale the animal", "Take a picture",
    "Saved!", "Not saved", "Back", "Language", "Reset", "Help", "Don't show again"]

UI["japanese"] = [
    "言語を選んでください", "OK", "キャンセル", "ライブラリー", "カードをスキャン", "カメラを動物カードに向けてね",
    "えさやり", "クイズ", "つづり", "セルフィー", "写真", "ビデオ", "設定", "もどる", "読み上げ", "3年生",
    "幼児", "音声をダウンロード中...", "ギャラリーに保存しました", "保存できませんでした", "スタート", "読み込み中...",
    "注意<br>遊ぶときはまわりをよく見てね。", "お知らせ", "閉じる", "バージョン", "動物をぜんぶ回す", "ヘルプ",
    "動物の名前をつづろう", "文字を正しい場所にドラッグしてね", "よくできました！", "もう一度", "つぎへ", "ヒント",
    "ツール", "カードにもどる", "ドラッグで動物を動かそう。<br>ピンチで大きさを変えよう。",
    "写真をとる", "セルフィーモード", "動物を選んでね", "動物を動かして、回して、大きさを変えよう", "写真をとる",
    "保存しました！", "保存できませんでした", "もどる", "言語", "リセット", "ヘルプ", "次から表示しない"]

UI["korean"] = [
    "언어를 선택하세요", "확인", "취소", "도서관", "카드 스캔", "카메라를 동물 카드에 비춰 주세요",
    "먹이 주기", "퀴즈", "철자 놀이", "셀카", "사진", "동영상", "설정", "뒤로", "소리 내어 읽기", "3학년",
    "유치원", "목소리를 내려받는 중...", "갤러리에 저장했어요", "저장하지 못했어요", "시작", "불러오는 중...",
    "주의<br>놀 때는 주변을 잘 살펴보세요.", "소식", "닫기", "버전", "모든 동물 돌리기", "도움말",
    "동물 이름을 맞춰 보세요", "글자를 알맞은 자리로 끌어 놓으세요", "잘했어요!", "다시 해 보세요", "다음", "힌트",
    "도구", "카드로 돌아가기", "끌어서 동물을 움직여요.<br>두 손가락으로 크기를 바꿔요.",
    "사진 찍기", "셀카 모드", "동물을 고르세요", "동물을 움직이고, 돌리고, 크기를 바꿔 보세요", "사진 찍기",
    "저장했어요!", "저장하지 못했어요", "뒤로", "언어", "초기화", "도움말", "다시 보지 않기"]

UI["turkish"] = [
    "Bir dil seçin", "Tamam", "İptal", "Kütüphane", "Kart tara", "Kamerayı bir hayvan kartına tut",
    "Besleme", "Bilgi yarışması", "Heceleme", "Özçekim", "Fotoğraf", "Video", "Ayarlar", "Geri", "Sesli oku",
    "3. sınıf", "Okul öncesi", "Sesler indiriliyor...", "Galeriye kaydedildi", "Kaydedilemedi", "Başla",
    "Yükleniyor...", "Dikkat<br>Oynarken çevrene bak.", "Haberler", "Kapat", "Sürüm", "Tüm hayvanları döndür",
    "Yardım", "Hayvanın adını hecele", "Harfleri yerlerine sürükle", "Aferin!", "Tekrar dene", "İleri", "İpucu",
    "Araçlar", "Kartlara dön", "Hayvanı taşımak için sürükle.<br>Büyütmek ya da küçültmek için iki parmakla sıkıştır.",
    "Fotoğraf çek", "Özçekim modu", "Bir hayvan seç", "Hayvanı taşı, döndür ve boyutunu değiştir", "Resim çek",
    "Kaydedildi!", "Kaydedilmedi", "Geri", "Dil", "Sıfırla", "Yardım", "Bir daha gösterme"]

UI["arabic"] = [
    "اختر لغة", "موافق", "إلغاء", "المكتبة", "امسح بطاقة", "وجّه الكاميرا إلى بطاقة حيوان",
    "الإطعام", "اختبار", "التهجئة", "صورة ذاتية", "صورة", "فيديو", "الإعدادات", "رجوع", "اقرأ بصوت عالٍ",
    "الصف 3", "ما قبل المدرسة", "جارٍ تنزيل الأصوات...", "حُفظت في المعرض", "تعذّر الحفظ", "ابدأ",
    "جارٍ التحميل...", "تنبيه<br>انتبه لما حولك أثناء اللعب.", "الأخبار", "إغلاق", "الإصدار", "أدر كل الحيوانات",
    "مساعدة", "تهجَّ اسم الحيوان", "اسحب الحروف إلى أماكنها", "أحسنت!", "حاول مرة أخرى", "التالي", "تلميح",
    "الأدوات", "العودة إلى البطاقات", "اسحب لتحريك الحيوان.<br>قرّب إصبعيك أو باعدهما لتصغيره أو تكبيره.",
    "التقط صورة", "وضع الصورة الذاتية", "اختر حيوانًا", "حرّك الحيوان وأدره وغيّر حجمه", "التقط صورة",
    "تم الحفظ!", "لم يتم الحفظ", "رجوع", "اللغة", "إعادة ضبط", "مساعدة", "لا تعرض مرة أخرى"]

UI["persian"] = [
    "یک زبان انتخاب کنید", "تأیید", "لغو", "کتابخانه", "اسکن کارت", "دوربین را به سمت کارت حیوان بگیرید",
    "غذا دادن", "مسابقه", "هجی کردن", "سلفی", "عکس", "ویدیو", "تنظیمات", "بازگشت", "بلند خواندن",
    "کلاس 3", "پیش‌دبستانی", "در حال دریافت صداها...", "در گالری ذخیره شد", "ذخیره نشد", "شروع",
    "در حال بارگذاری...", "هشدار<br>هنگام بازی مراقب اطرافت باش.", "اخبار", "بستن", "نسخه", "چرخاندن همه حیوانات",
    "راهنما", "نام حیوان را هجی کن", "حروف را به جای خودشان بکش", "آفرین!", "دوباره امتحان کن", "بعدی", "راهنمایی",
    "ابزارها", "بازگشت به کارت‌ها", "برای جابه‌جا کردن حیوان بکش.<br>برای بزرگ یا کوچک کردن، دو انگشتت را جمع یا باز کن.",
    "عکس بگیر", "حالت سلفی", "یک حیوان انتخاب کن", "حیوان را جابه‌جا کن، بچرخان و اندازه‌اش را تغییر بده", "عکس بگیر",
    "ذخیره شد!", "ذخیره نشد", "بازگشت", "زبان", "بازنشانی", "راهنما", "دوباره نشان نده"]

UI["hebrew"] = [
    "בחרו שפה", "אישור", "ביטול", "ספרייה", "סרקו כרטיס", "כוונו את המצלמה לכרטיס של חיה",
    "האכלה", "חידון", "איות", "סלפי", "תמונה", "וידאו", "הגדרות", "חזרה", "הקראה", "כיתה ג׳",
    "גן", "מוריד קולות...", "נשמר בגלריה", "השמירה נכשלה", "התחלה", "טוען...",
    "זהירות<br>הסתכלו סביבכם בזמן המשחק.", "חדשות", "סגירה", "גרסה", "סובבו את כל החיות", "עזרה",
    "אייתו את שם החיה", "גררו את האותיות למקומן", "כל הכבוד!", "נסו שוב", "הבא", "רמז",
    "כלים", "חזרה לכרטיסים", "גררו כדי להזיז את החיה.<br>צבטו כדי להגדיל או להקטין אותה.",
    "צלמו תמונה", "מצב סלפי", "בחרו חיה", "הזיזו, סובבו ושנו את גודל החיה", "צלמו תמונה",
    "נשמר!", "לא נשמר", "חזרה", "שפה", "איפוס", "עזרה", "אל תציג שוב"]

UI["thai"] = [
    "เลือกภาษา", "ตกลง", "ยกเลิก", "ห้องสมุด", "สแกนการ์ด", "หันกล้องไปที่การ์ดสัตว์",
    "ให้อาหาร", "ตอบคำถาม", "สะกดคำ", "เซลฟี่", "รูปภาพ", "วิดีโอ", "ตั้งค่า", "กลับ", "อ่านออกเสียง", "ป.3",
    "อนุบาล", "กำลังดาวน์โหลดเสียง...", "บันทึกลงแกลเลอรีแล้ว", "บันทึกไม่สำเร็จ", "เริ่ม", "กำลังโหลด...",
    "ระวัง<br>มองรอบตัวขณะเล่นนะ", "ข่าวสาร", "ปิด", "เวอร์ชัน", "หมุนสัตว์ทั้งหมด", "ช่วยเหลือ",
    "สะกดชื่อสัตว์", "ลากตัวอักษรไปวางให้ถูกที่", "เก่งมาก!", "ลองอีกครั้ง", "ถัดไป", "คำใบ้",
    "เครื่องมือ", "กลับไปที่การ์ด", "ลากเพื่อย้ายสัตว์<br>ใช้สองนิ้วเพื่อขยายหรือย่อ",
    "ถ่ายรูป", "โหมดเซลฟี่", "เลือกสัตว์", "ย้าย หมุน และปรับขนาดสัตว์", "ถ่ายภาพ",
    "บันทึกแล้ว!", "ไม่ได้บันทึก", "กลับ", "ภาษา", "รีเซ็ต", "ช่วยเหลือ", "ไม่ต้องแสดงอีก"]

UI["spanish"] = [
    "Elige un idioma", "Aceptar", "Cancelar", "Biblioteca", "Escanea una tarjeta", "Apunta la cámara a una tarjeta de animal",
    "Alimentar", "Concurso", "Deletrear", "Selfi", "Foto", "Vídeo", "Ajustes", "Atrás", "Leer en voz alta", "3.º de primaria",
    "Preescolar", "Descargando voces...", "Guardado en la galería", "No se pudo guardar", "Empezar", "Cargando...",
    "Atención<br>Mira a tu alrededor mientras juegas.", "Noticias", "Cerrar", "Versión", "Girar todos los animales", "Ayuda",
    "Deletrea el nombre del animal", "Arrastra las letras a su sitio", "¡Muy bien!", "Inténtalo otra vez", "Siguiente", "Pista",
    "Herramientas", "Volver a las tarjetas", "Arrastra para mover el animal.<br>Pellizca para hacerlo más grande o más pequeño.",
    "Haz una foto", "Modo selfi", "Elige un animal", "Mueve, gira y cambia el tamaño del animal", "Haz una foto",
    "¡Guardado!", "No guardado", "Atrás", "Idioma", "Restablecer", "Ayuda", "No volver a mostrar"]

UI["french"] = [
    "Choisis une langue", "OK", "Annuler", "Bibliothèque", "Scanne une carte", "Dirige la caméra vers une carte d'animal",
    "Nourrir", "Quiz", "Épeler", "Selfie", "Photo", "Vidéo", "Réglages", "Retour", "Lire à voix haute", "CE2",
    "Maternelle", "Téléchargement des voix...", "Enregistré dans la galerie", "Enregistrement impossible", "Commencer", "Chargement...",
    "Attention<br>Regarde autour de toi quand tu joues.", "Actualités", "Fermer", "Version", "Tourner tous les animaux", "Aide",
    "Épelle le nom de l'animal", "Fais glisser les lettres à leur place", "Bravo !", "Essaie encore", "Suivant", "Indice",
    "Outils", "Retour aux cartes", "Fais glisser pour déplacer l'animal.<br>Pince pour l'agrandir ou le rétrécir.",
    "Prendre une photo", "Mode selfie", "Choisis un animal", "Déplace, tourne et redimensionne l'animal", "Prendre une photo",
    "Enregistré !", "Non enregistré", "Retour", "Langue", "Réinitialiser", "Aide", "Ne plus afficher"]

UI["german"] = [
    "Wähle eine Sprache", "OK", "Abbrechen", "Bibliothek", "Karte scannen", "Richte die Kamera auf eine Tierkarte",
    "Füttern", "Quiz", "Buchstabieren", "Selfie", "Foto", "Video", "Einstellungen", "Zurück", "Vorlesen", "3. Klasse",
    "Vorschule", "Stimmen werden geladen...", "In der Galerie gespeichert", "Speichern fehlgeschlagen", "Start", "Wird geladen...",
    "Achtung<br>Schau beim Spielen um dich herum.", "Neuigkeiten", "Schließen", "Version", "Alle Tiere drehen", "Hilfe",
    "Buchstabiere den Namen des Tieres", "Ziehe die Buchstaben an ihren Platz", "Gut gemacht!", "Versuch es noch einmal", "Weiter", "Tipp",
    "Werkzeuge", "Zurück zu den Karten", "Ziehen, um das Tier zu bewegen.<br>Mit zwei Fingern größer oder kleiner machen.",
    "Foto machen", "Selfie-Modus", "Wähle ein Tier", "Bewege, drehe und skaliere das Tier", "Bild aufnehmen",
    "Gespeichert!", "Nicht gespeichert", "Zurück", "Sprache", "Zurücksetzen", "Hilfe", "Nicht mehr anzeigen"]

UI["chinese"] = [
    "选择语言", "确定", "取消", "图书馆", "扫描卡片", "把相机对准动物卡片",
    "喂食", "问答", "拼写", "自拍", "照片", "视频", "设置", "返回", "朗读", "三年级",
    "学前", "正在下载语音...", "已保存到相册", "无法保存", "开始", "加载中...",
    "注意<br>玩的时候要留意周围。", "消息", "关闭", "版本", "旋转所有动物", "帮助",
    "拼出动物的名字", "把字母拖到正确的位置", "做得好！", "再试一次", "下一个", "提示",
    "工具", "返回卡片", "拖动来移动动物。<br>用两指捏合来放大或缩小。",
    "拍照", "自拍模式", "选择一个动物", "移动、旋转和缩放动物", "拍一张照片",
    "已保存！", "未保存", "返回", "语言", "重置", "帮助", "不再显示"]

UI["bahasa"] = [
    "Pilih bahasa", "OK", "Batal", "Perpustakaan", "Pindai kartu", "Arahkan kamera ke kartu hewan",
    "Memberi makan", "Kuis", "Mengeja", "Swafoto", "Foto", "Video", "Pengaturan", "Kembali", "Bacakan", "Kelas 3",
    "Prasekolah", "Mengunduh suara...", "Disimpan ke galeri", "Gagal menyimpan", "Mulai", "Memuat...",
    "Perhatian<br>Lihat sekelilingmu saat bermain.", "Berita", "Tutup", "Versi", "Putar semua hewan", "Bantuan",
    "Eja nama hewannya", "Seret huruf ke tempatnya", "Hebat!", "Coba lagi", "Berikutnya", "Petunjuk",
    "Alat", "Kembali ke kartu", "Seret untuk memindahkan hewan.<br>Cubit untuk memperbesar atau memperkecil.",
    "Ambil foto", "Mode swafoto", "Pilih seekor hewan", "Pindahkan, putar, dan ubah ukuran hewan", "Ambil gambar",
    "Tersimpan!", "Tidak tersimpan", "Kembali", "Bahasa", "Atur ulang", "Bantuan", "Jangan tampilkan lagi"]

UI["italian"] = [
    "Scegli una lingua", "OK", "Annulla", "Biblioteca", "Scansiona una carta", "Punta la fotocamera su una carta animale",
    "Dare da mangiare", "Quiz", "Compitare", "Selfie", "Foto", "Video", "Impostazioni", "Indietro", "Leggi ad alta voce", "Terza elementare",
    "Scuola dell'infanzia", "Scaricamento delle voci...", "Salvato nella galleria", "Impossibile salvare", "Inizia", "Caricamento...",
    "Attenzione<br>Guardati intorno mentre giochi.", "Notizie", "Chiudi", "Versione", "Ruota tutti gli animali", "Aiuto",
    "Compita il nome dell'animale", "Trascina le lettere al loro posto", "Bravo!", "Riprova", "Avanti", "Suggerimento",
    "Strumenti", "Torna alle carte", "Trascina per spostare l'animale.<br>Pizzica per ingrandirlo o rimpicciolirlo.",
    "Scatta una foto", "Modalità selfie", "Scegli un animale", "Sposta, ruota e ridimensiona l'animale", "Scatta una foto",
    "Salvato!", "Non salvato", "Indietro", "Lingua", "Ripristina", "Aiuto", "Non mostrare più"]

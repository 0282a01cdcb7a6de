# Our texts for the animal quiz: the quiz's interface lines (appended to the interface texts as
# "menu 49" ... "menu 51") and the question asked under each clue. Used by make_language_content.py.
#
# UI lines: the notice while cards lie in the answer area, the skip control, the end panel's title.

UI = {
    "english": ["Take the cards away from the camera", "Skip", "Your score"],
    "japanese": ["カードをカメラからはなしてね", "スキップ", "きみのスコア"],
    "korean": ["카메라에서 카드를 치워 주세요", "건너뛰기", "내 점수"],
    "turkish": ["Kartları kameradan uzaklaştır", "Geç", "Puanın"],
    "arabic": ["أبعد البطاقات عن الكاميرا", "تخطَّ", "نتيجتك"],
    "persian": ["کارت‌ها را از جلوی دوربین بردار", "رد شو", "امتیاز تو"],
    "hebrew": ["הרחק את הכרטיסים מהמצלמה", "דלג", "הניקוד שלך"],
    "thai": ["เอาการ์ดออกจากกล้องก่อนนะ", "ข้าม", "คะแนนของคุณ"],
    "spanish": ["Aparta las cartas de la cámara", "Saltar", "Tu puntuación"],
    "french": ["Éloigne les cartes de la caméra", "Passer", "Ton score"],
    "german": ["Nimm die Karten von der Kamera weg", "Überspringen", "Deine Punkte"],
    "chinese": ["请把卡片从镜头前拿开", "跳过", "你的得分"],
    "bahasa": ["Jauhkan kartu dari kamera", "Lewati", "Skormu"],
    "italian": ["Allontana le carte dalla fotocamera", "Salta", "Il tuo punteggio"],
}

QUESTION = {
    "english": "Which animal is it? Show its card!",
    "japanese": "どの どうぶつ かな？ カードを みせてね！",
    "korean": "어떤 동물일까요? 카드를 보여 주세요!",
    "turkish": "Bu hangi hayvan? Kartını göster!",
    "arabic": "ما هذا الحيوان؟ أرِنا بطاقته!",
    "persian": "این کدام حیوان است؟ کارتش را نشان بده!",
    "hebrew": "איזו חיה זאת? הראה את הכרטיס שלה!",
    "thai": "สัตว์ตัวนี้คืออะไร? โชว์การ์ดของมันสิ!",
    "spanish": "¿Qué animal es? ¡Muestra su carta!",
    "french": "Quel animal est-ce ? Montre sa carte !",
    "german": "Welches Tier ist das? Zeig seine Karte!",
    "chinese": "这是什么动物？请出示它的卡片！",
    "bahasa": "Hewan apakah ini? Tunjukkan kartunya!",
    "italian": "Che animale è? Mostra la sua carta!",
}

# The answer names of the quiz cards, in card order (the "Faunix" targets).
ANSWERS = ["Ant", "Bear", "Cow", "Dog", "Elephant", "Frog", "Giraffe", "Horse", "Iguana", "JellyFish",
           "Kangaroo", "Lion", "Monkey", "Narwhal", "Octopus", "Pig", "QueenBee", "Rabbit", "Snake", "Turtle",
           "Urial", "Vulture", "Whale", "XrayFish", "Yak", "Zebra"]

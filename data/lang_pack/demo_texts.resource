<?xml version="1.0" encoding="UTF-8"?>
<texts>
	<resource name="demo_texts" type="texts">
		<chapter name="demo">
			<section name="loading">
				<phrase name="title" text="Lantern Cove"/>
				<phrase name="text" text="The tide is coming in..."/>
			</section>
			<section name="difficulty">
				<phrase name="title" text="How would you like to play?"/>
				<phrase name="easy" text="Calm waters (sparkles show the way)"/>
				<phrase name="medium" text="Rough seas"/>
				<phrase name="ok" text="OK"/>
			</section>
		</chapter>
	</resource>
</texts>
